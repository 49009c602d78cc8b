// How the gap-falling bot drops into a gap: the plan from any stop of a run reaches a place
// clear of both edges (on foot where a stop of the run lies there, else by a hop from a stop
// where it still stands) at any frame rate, the steps it plans with are the frame loop's own,
// and what it remembers of the gaps of a piece visit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/GapDrop.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/support/TestGame.h"

namespace {

constexpr float kRunStep = 0.2f;  // a physics step of the run, on the ground and in the air
constexpr float kAirStep = 0.16f;

// Counts the physics steps the frame loop runs.
class StepCounter : public Behaviour {
public:
    int* steps = nullptr;
    void FixedUpdate() override { ++*steps; }
};

// The steps of the frames from `first` to `last` of a schedule.
int StepsOf(const std::vector<int>& schedule, int first, int last) {
    int steps = 0;
    for (int i = first; i <= last; ++i) steps += schedule.at(static_cast<std::size_t>(i));
    return steps;
}

}  // namespace

TEST(GapDrop, FromEveryStopOfARunThePlanEndsClearOfBothEdgesAtAnyFrameRate) {
    // Runs that would stop anywhere from a cell and a half before the edge to just before the
    // body leaves it, toward gaps one to three cells wide, at frame rates whose frames hold one
    // step or none, exactly one, or one or two, from several leftovers of the last frame. The bot
    // plans from its first frame on the last cell before the gap, so a plan must exist from a stop
    // before the edge; from one past it, a plan that exists must still be right. At high rates
    // most frames hold no step, and the bot plans over as much game time as 64 frames at 60 Hz.
    for (const int fps : {30, 50, 60, 144, 240, 1000}) {
        const int frames = std::max(64, (fps * 64 + 59) / 60);
        for (const float alpha : {0.0f, 0.5f, 0.9f}) {
            const std::vector<int> schedule = GapDrop::Schedule(alpha, 1.0f / static_cast<float>(fps), frames);
            for (int width = 1; width <= 3; ++width) {
                for (int i = 0; i <= 187; ++i) {
                    const float stop = -1.5f + 0.01f * static_cast<float>(i);
                    SCOPED_TRACE(std::to_string(fps) + " Hz, leftover " + std::to_string(alpha) + ", width " +
                                 std::to_string(width) + ", stop " + std::to_string(stop));
                    const GapDrop::Plan plan = GapDrop::Find(stop, kRunStep, kAirStep, width, schedule);
                    if (plan.kind == GapDrop::Plan::None) {
                        // Only a run already at the edge may have let its last chance pass.
                        EXPECT_GT(stop, 0.0f);
                        continue;
                    }
                    EXPECT_TRUE(GapDrop::FallsIn(plan.at, width)) << plan.at;
                    // The run goes on until the frame of the lift, whose steps still move it.
                    const float lift = stop + static_cast<float>(StepsOf(schedule, 1, plan.liftIn)) * kRunStep;
                    if (plan.kind == GapDrop::Plan::Walk) {
                        EXPECT_NEAR(plan.at, lift, 1e-4f);
                        continue;
                    }
                    EXPECT_EQ(width, 1) << "a wider gap is entered on foot";
                    EXPECT_LT(lift, 0.4f) << "the hop starts from a stop where the body still rests on the edge";
                    // The slide moves from the third frame after the lift and the standing, and
                    // stops after a frame's steps.
                    const int first = plan.liftIn + plan.hopWait + 3;
                    bool reachable = false;
                    for (int last = first; last < frames; ++last) {
                        const int steps = StepsOf(schedule, first, last);
                        reachable = reachable || (steps > 0 && std::fabs(lift + static_cast<float>(steps) * kAirStep - plan.at) < 1e-4f);
                    }
                    EXPECT_TRUE(reachable) << plan.at;
                }
            }
        }
    }
}

TEST(GapDrop, ARunThatStopsOnlyBesideAOneColumnGapHops) {
    // One step a frame. From a start point every stop is a multiple of 0.2 from a cell edge: 0.4
    // still rests on the near edge, 0.6 already on the far one.
    const std::vector<int> everyFrame(64, 1);
    struct Case {
        float stop;
        GapDrop::Plan::Kind kind;
        int liftIn;
        float at;
    };
    const Case cases[] = {
        {-0.6f, GapDrop::Plan::Hop, 0, 0.52f},   // hops from here at once: -0.6 + 0.16 * 7
        {-1.0f, GapDrop::Plan::Hop, 1, 0.48f},   // runs one step on first: -0.8 + 0.16 * 8
        {-0.55f, GapDrop::Plan::Walk, 5, 0.45f},  // a stop of this run
        {0.39f, GapDrop::Plan::None, 0, 0.0f},    // too late: it would stop on the far edge, and cannot hop from here
    };
    for (const Case& c : cases) {
        const GapDrop::Plan plan = GapDrop::Find(c.stop, kRunStep, kAirStep, 1, everyFrame);
        EXPECT_EQ(plan.kind, c.kind) << c.stop;
        EXPECT_EQ(plan.liftIn, c.liftIn) << c.stop;
        EXPECT_NEAR(plan.at, c.at, 1e-4f) << c.stop;
    }
    EXPECT_EQ(GapDrop::Find(0.0f, 0.0f, kAirStep, 1, everyFrame).kind, GapDrop::Plan::None) << "no run, no plan";
    EXPECT_EQ(GapDrop::Find(-0.6f, kRunStep, kAirStep, 1, {1, 1}).kind, GapDrop::Plan::None) << "nothing beyond the schedule";
}

TEST(GapDrop, TheScheduleIsTheFrameLoopsOwn) {
    constexpr int kAhead = 6;
    for (const int fps : {30, 50, 60, 90, 144, 240}) {
        SCOPED_TRACE(std::to_string(fps) + " Hz");
        HeadlessBackend backend(fps, 450, 800);
        FrameLoop loop(backend);
        ResetAllServices();
        int steps = 0;
        SceneManager::Instance().Register("Steps", [&steps](Scene& scene) {
            scene.CreateObject("Counter").AddComponent<StepCounter>().steps = &steps;
        });
        SceneManager::Instance().LoadScene("Steps");
        SceneManager::Instance().ApplyPendingLoad();
        loop.RunFrame();  // the counter starts: it steps from the next frame on
        std::vector<std::vector<int>> planned;  // the schedule seen at the start of each frame
        loop.AddFrameStartHook([&planned] { planned.push_back(GapDrop::Schedule(Time::FixedAlpha(), Time::Delta(), kAhead)); });
        std::vector<int> taken;
        for (int frame = 0; frame < 3 * fps; ++frame) {
            const int before = steps;
            loop.RunFrame();
            taken.push_back(steps - before);
        }
        for (std::size_t frame = 0; frame + kAhead <= taken.size(); ++frame) {
            for (std::size_t i = 0; i < kAhead; ++i) {
                ASSERT_EQ(planned[frame][i], taken[frame + i]) << "frame " << frame << ", " << i << " ahead";
            }
        }
        EngineContext::Reset();
    }
}

TEST(GapDrop, RemembersTheGapsOfAVisitAndLogsOnlyAStandInsideTheGap) {
    GapDrop gaps;
    EXPECT_TRUE(gaps.Wanted(6, 7));
    gaps.Dropped(6, 7, 5, 5);
    EXPECT_FALSE(gaps.Wanted(6, 7));
    EXPECT_TRUE(gaps.Wanted(10, 7));
    EXPECT_EQ(gaps.Stood(5, 8), std::optional<std::string>("bot: fell into the gap at column 5"));
    EXPECT_EQ(gaps.Stood(5, 8), std::nullopt) << "logged once";

    // A drop that did not reach the gap (it stands on the near edge again, or beyond it) logs
    // nothing, and the gap is not tried again on this visit.
    struct Case {
        const char* what;
        int col;
        int row;
    };
    const Case misses[] = {{"the near edge", 11, 7}, {"the far side", 14, 7}, {"the gap's top row", 12, 7}};
    for (const Case& c : misses) {
        gaps.Dropped(11, 7, 12, 13);
        EXPECT_EQ(gaps.Stood(c.col, c.row), std::nullopt) << c.what;
        EXPECT_FALSE(gaps.Wanted(11, 7));
    }
    gaps.Dropped(11, 7, 12, 13);
    EXPECT_EQ(gaps.Stood(13, 8), std::optional<std::string>("bot: fell into the gap at column 12"))
        << "the far column of a wider gap";
    gaps.NewVisit();
    EXPECT_TRUE(gaps.Wanted(6, 7));
    EXPECT_TRUE(gaps.Wanted(11, 7));
}
