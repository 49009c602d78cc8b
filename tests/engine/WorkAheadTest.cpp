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

// A source with `work` steps to do; each step it takes is written down as its name.
class Worker : public Behaviour {
public:
    Worker(std::string name, int work, std::vector<std::string>& log) : name_(std::move(name)), work_(work), log_(log) {}
    void Start() override {
        AddWorkAhead([this] {
            if (work_ == 0) return false;
            if (work_ > 0) --work_;  // < 0: never done
            log_.push_back(name_);
            return true;
        });
    }

private:
    std::string name_;
    int work_;
    std::vector<std::string>& log_;
};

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
    Worker& Add(Scene& s, const std::string& name, int work) {
        return s.CreateObject(name).AddComponent<Worker>(name, work, log);
    }
    // Room for `steps` more steps in the frame, as time would run out after them.
    WorkAhead::HasRoom RoomFor(std::size_t steps) {
        return [this, until = log.size() + steps] { return log.size() < until; };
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
    WorkAhead& ahead = scene.System<WorkAhead>();
    ahead.Run(RoomFor(4));
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "b"}));
    log.clear();
    ahead.Run(RoomFor(1));  // the next frame goes on where this one stopped
    ahead.Run(RoomFor(1));
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b"}));
    log.clear();
    ahead.Run(RoomFor(100));  // all done before the room is used up
    EXPECT_EQ(log, (std::vector<std::string>{"c"}));
}

TEST_F(WorkAheadFixture, ASourceThatWaitedLongForRoomGetsOneStepAnyway) {
    Scene& scene = Load([&](Scene& s) { Add(s, "a", 100); });
    WorkAhead& ahead = scene.System<WorkAhead>();
    for (int frame = 0; frame < WorkAhead::kMaxWaitFrames; ++frame) ahead.Run(RoomFor(0));
    EXPECT_TRUE(log.empty());
    ahead.Run(RoomFor(0));
    EXPECT_EQ(log.size(), 1u);
    ahead.Run(RoomFor(0));  // and then waits again
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(WorkAheadFixture, AFrameWithRoomThatNeverEndsStopsAtItsCap) {
    Scene& scene = Load([&](Scene& s) { Add(s, "endless", -1); });
    scene.System<WorkAhead>().Run([] { return true; });
    EXPECT_EQ(log.size(), static_cast<std::size_t>(WorkAhead::kMaxStepsPerFrame));
}
