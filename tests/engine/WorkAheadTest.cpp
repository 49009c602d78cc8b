// The scene's work ahead: which sources step in a frame, untimed and timed by the frame's room.

#include "engine/core/WorkAhead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "tests/support/TestGame.h"

namespace {

// The frame's clock in these tests: each step moves it on by its worker's cost.
double g_clock = 0.0;

// A source with `work` steps to do, each costing `cost` seconds; each step it takes is written
// down as its name.
class Worker : public Behaviour {
public:
    Worker(std::string name, int work, double cost, std::vector<std::string>& log)
        : name_(std::move(name)), work_(work), cost_(cost), log_(log) {}
    void Start() override {
        AddWorkAhead([this] {
            if (work_ == 0) return false;
            if (work_ > 0) --work_;  // < 0: never done
            log_.push_back(name_);
            g_clock += cost_;
            return true;
        });
    }

private:
    std::string name_;
    int work_;
    double cost_;
    std::vector<std::string>& log_;
};

constexpr double kMs = 0.001;

struct WorkAheadFixture : ::testing::Test {
    std::vector<std::string> log;
    void SetUp() override { ResetAllServices(); }
    void TearDown() override { EngineContext::Reset(); }
    Scene& Load(std::function<void(Scene&)> build) {
        SceneManager::Instance().Register("T", std::move(build));
        SceneManager::Instance().LoadScene("T");
        SceneManager::Instance().ApplyPendingLoad();
        Scene& scene = *SceneManager::Instance().ActiveScene();
        scene.RunStartAndUpdate();  // the workers add their sources in Start
        return scene;
    }
    Worker& Add(Scene& s, const std::string& name, int work, double cost = 1 * kMs) {
        return s.CreateObject(name).AddComponent<Worker>(name, work, cost, log);
    }
    // A timed frame whose own work took `used` seconds, with steps that may start before 4 ms
    // and are to end before 10 ms (12 ms after frames without a step).
    void RunTimed(Scene& scene, double used = 0.0) {
        g_clock = used;
        const WorkAhead::Budget budget{[] { return g_clock; }, 4 * kMs, 10 * kMs, 12 * kMs};
        scene.System<WorkAhead>().Run(&budget);
    }
};

}  // namespace

TEST_F(WorkAheadFixture, UntimedEveryActiveSourceStepsOnceAFrameInTheOrderAdded) {
    Scene& scene = Load([&](Scene& s) {
        Add(s, "a", 5);
        Add(s, "hidden", 5);
        Add(s, "b", 1);
        Add(s, "c", 5);
    });
    scene.Find("hidden")->SetActive(false);
    WorkAhead& ahead = scene.System<WorkAhead>();
    ahead.Run(nullptr);
    ahead.Run(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "a", "c"}));  // b is done after one

    log.clear();
    scene.Destroy(*scene.Find("a"));
    scene.FlushDestroys();
    scene.Find("hidden")->SetActive(true);
    ahead.Run(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"hidden", "c"}));  // a went with its object
}

TEST_F(WorkAheadFixture, TimedStepsGoRoundTheSourcesWhileTheFrameHasRoom) {
    Scene& scene = Load([&](Scene& s) {
        Add(s, "a", 1);
        Add(s, "b", 3);
        Add(s, "c", 3);
    });
    RunTimed(scene);  // steps start at 0, 1, 2 and 3 ms
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "b"}));
    log.clear();
    RunTimed(scene, 3 * kMs);  // room for one: the next frame goes on where this one stopped
    RunTimed(scene, 3 * kMs);
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b"}));
    log.clear();
    RunTimed(scene);  // all done before the room is used up
    EXPECT_EQ(log, (std::vector<std::string>{"c"}));
}

TEST_F(WorkAheadFixture, ASourceWhoseLastStepWouldNotEndInTimeLetsAShortOneGo) {
    Scene& scene = Load([&](Scene& s) {
        Add(s, "long", 10, 7 * kMs);
        Add(s, "short", 10, 1 * kMs);
    });
    RunTimed(scene);  // the long one's first step is not known to be long, and uses the room
    EXPECT_EQ(log, (std::vector<std::string>{"long"}));
    log.clear();
    RunTimed(scene, 3 * kMs);  // 3 + 7 would end too late
    EXPECT_EQ(log, (std::vector<std::string>{"short"}));
    log.clear();
    RunTimed(scene, 2 * kMs);  // 2 + 7 still ends in time
    EXPECT_EQ(log, (std::vector<std::string>{"long"}));
}

TEST_F(WorkAheadFixture, AfterFramesWithoutRoomAStepThatStillEndsInTheFrameGoesThenAnyStep) {
    struct Case {
        const char* what;
        double used;      // each frame's own work
        double cost;      // each step's, known from a first step in a frame with room
        int waitFrames;   // frames without a step before one is taken
    };
    const std::vector<Case> cases = {
        {"a short step after a long frame", 8 * kMs, 1 * kMs, WorkAhead::kMaxWaitFrames},
        {"a step that would end too late", 8 * kMs, 5 * kMs, WorkAhead::kMaxWaitFramesAnyway},
        {"a frame past every limit", 20 * kMs, 1 * kMs, WorkAhead::kMaxWaitFramesAnyway},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene& scene = Load([&](Scene& s) { Add(s, "a", 100, c.cost); });
        RunTimed(scene);  // room: the steps' cost becomes known
        ASSERT_FALSE(log.empty());
        log.clear();
        for (int round = 0; round < 2; ++round) {  // and again after the same wait
            for (int frame = 0; frame < c.waitFrames; ++frame) RunTimed(scene, c.used);
            EXPECT_TRUE(log.empty());
            RunTimed(scene, c.used);
            EXPECT_EQ(log.size(), 1u);
            log.clear();
        }
        EngineContext::Reset();
        ResetAllServices();
    }
}

TEST_F(WorkAheadFixture, AFrameWithRoomThatNeverEndsStopsAtItsCap) {
    Scene& scene = Load([&](Scene& s) { Add(s, "endless", -1, 0.0); });
    RunTimed(scene);
    EXPECT_EQ(log.size(), static_cast<std::size_t>(WorkAhead::kMaxStepsPerFrame));
}
