// How the gap-falling bot drops into a gap: the plan from any stop of a run reaches a place
// clear of both edges (on foot where a stop of the run lies there, else by a hop from a stop
// where it still stands), the step counts it plans with are the frame loop's own, and what it
// remembers of the gaps of a piece visit.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>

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

}  // namespace

TEST(GapDrop, FromEveryStopOfARunThePlanEndsClearOfBothEdges) {
    // Runs that would stop anywhere from a cell and a half before the edge to just before the
    // body leaves it, toward gaps one to three cells wide.
    for (int width = 1; width <= 3; ++width) {
        for (int i = 0; i <= 187; ++i) {
            const float stop = -1.5f + 0.01f * static_cast<float>(i);
            SCOPED_TRACE("width " + std::to_string(width) + ", stop " + std::to_string(stop));
            const GapDrop::Plan plan = GapDrop::Find(stop, kRunStep, kAirStep, width);
            ASSERT_NE(plan.kind, GapDrop::Plan::None);
            const float lift = stop + static_cast<float>(plan.walkSteps) * kRunStep;
            if (plan.kind == GapDrop::Plan::Walk) {
                EXPECT_TRUE(GapDrop::FallsIn(lift, width)) << lift;
                continue;
            }
            EXPECT_EQ(width, 1) << "a wider gap is entered on foot";
            EXPECT_LT(lift, 0.4f) << "the hop starts from a stop where the body still rests on the edge";
            EXPECT_TRUE(GapDrop::FallsIn(plan.hopTo, width)) << plan.hopTo;
            const float slides = (plan.hopTo - lift) / kAirStep;
            EXPECT_GE(slides, 0.99f);
            EXPECT_NEAR(slides, std::round(slides), 1e-3f) << "the slide ends after whole steps";
        }
    }
}

TEST(GapDrop, ARunThatStopsOnlyBesideAOneColumnGapHops) {
    // From a start point on the grid every stop is a multiple of 0.2 from a cell edge: 0.4 still
    // rests on the near edge, 0.6 already on the far one.
    struct Case {
        float stop;
        GapDrop::Plan::Kind kind;
        int walkSteps;
    };
    const Case cases[] = {
        {-0.6f, GapDrop::Plan::Hop, 0},    // hops from here at once: -0.6 + 0.16 * 7 = 0.52
        {-1.0f, GapDrop::Plan::Hop, 1},    // runs one step on first: -0.8 + 0.16 * 8 = 0.48
        {-0.55f, GapDrop::Plan::Walk, 5},  // 0.45 is a stop of this run
        {0.39f, GapDrop::Plan::None, 0},   // too late: it would stop on the far edge, and cannot hop from here
    };
    for (const Case& c : cases) {
        const GapDrop::Plan plan = GapDrop::Find(c.stop, kRunStep, kAirStep, 1);
        EXPECT_EQ(plan.kind, c.kind) << c.stop;
        EXPECT_EQ(plan.walkSteps, c.walkSteps) << c.stop;
    }
    EXPECT_EQ(GapDrop::Find(0.0f, 0.0f, kAirStep, 1).kind, GapDrop::Plan::None) << "no run, no plan";
}

TEST(GapDrop, ThePlannedStepCountsAreTheFrameLoopsOwn) {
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
        std::pair<int, int> planned{-1, -1};
        loop.AddFrameStartHook([&planned] { planned = GapDrop::StepsNowAndNext(Time::FixedAlpha(), Time::Delta()); });
        int plannedNext = -1;
        for (int frame = 1; frame <= 3 * fps; ++frame) {
            const int before = steps;
            loop.RunFrame();
            ASSERT_EQ(planned.first, steps - before) << "frame " << frame;
            if (plannedNext >= 0) {
                ASSERT_EQ(plannedNext, steps - before) << "frame " << frame << ", as planned the frame before";
            }
            plannedNext = planned.second;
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
