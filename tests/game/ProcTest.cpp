// The delayed action's timing rules, on the real frame loop.

#include "game/flow/Proc.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/support/TestGame.h"

namespace {

// Adds nothing to Behaviour; the tests only need a component on a scene object that can start
// routines.
class Starter : public Behaviour {};

// The backend is built with 60 frames a second, so a wait of 1.0 is expected to take 60 frames.
// Tests use two starters, on separate objects, to tell apart what belongs to one object from what
// holds across the scene.
struct ProcFixture : ::testing::Test {
    HeadlessBackend backend{60, 450, 800};
    FrameLoop loop{backend};
    Starter* a = nullptr;
    Starter* b = nullptr;

    void SetUp() override {
        ResetAllServices();
        // The pointers are filled in when the scene is built, so they stay null until the load
        // below has been carried out.
        SceneManager::Instance().Register("T", [this](Scene& s) {
            a = &s.CreateObject("A").AddComponent<Starter>();
            b = &s.CreateObject("B").AddComponent<Starter>();
        });
        SceneManager::Instance().LoadScene("T");
        loop.RunFrame();
    }
    void TearDown() override { EngineContext::Reset(); }
    // Frame in which `ran` became true, running at most `limit` frames.
    long long RunUntil(const bool& ran, int limit = 600) {
        for (int i = 0; i < limit && !ran; ++i) loop.RunFrame();
        // Running out of frames gives -1, which matches no expected frame number, so a routine
        // that never runs fails the comparison.
        return ran ? Time::FrameCount() : -1;
    }
};

}  // namespace

TEST_F(ProcFixture, ZeroWaitRunsInTheNextFrameNeverInsideTheStartingCall) {
    bool ran = false;
    const long long started = Time::FrameCount();
    a->StartRoutine(Proc::DELAY_METHID(0.0f, [&] { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_EQ(RunUntil(ran), started + 1);

    bool negative = false;
    const long long again = Time::FrameCount();
    a->StartRoutine(Proc::DELAY_METHID(-3.0f, [&] { negative = true; }));
    EXPECT_EQ(RunUntil(negative), again + 1);
}

TEST_F(ProcFixture, WaitsAtLeastItsTimeOfGameTime) {
    bool ran = false;
    const long long started = Time::FrameCount();
    a->StartRoutine(Proc::DELAY_METHID(1.0f, [&] { ran = true; }));
    EXPECT_EQ(RunUntil(ran), started + 60);
}

TEST_F(ProcFixture, StandsStillWhileTheTimeScaleIsZero) {
    Time::SetScale(0.0f);
    bool ran = false;
    a->StartRoutine(Proc::DELAY_METHID(1.0f, [&] { ran = true; }));
    for (int i = 0; i < 300; ++i) loop.RunFrame();
    EXPECT_FALSE(ran);
    Time::SetScale(1.0f);
    const long long resumed = Time::FrameCount();
    // The full 60 frames are still due after resuming: none of the 300 frozen frames counted
    // towards the wait.
    EXPECT_EQ(RunUntil(ran), resumed + 60);
}

TEST_F(ProcFixture, DroppedWhenItsObjectIsDeactivatedOrDestroyed) {
    bool fromA = false;
    bool fromB = false;
    bool other = false;
    a->StartRoutine(Proc::DELAY_METHID(0.5f, [&] { fromA = true; }));
    b->StartRoutine(Proc::DELAY_METHID(0.5f, [&] { fromB = true; }));
    b->StartRoutine(Proc::DELAY_METHID(0.5f, [&] { other = true; }));
    loop.RunFrame();
    a->gameObject().SetActive(false);
    a->gameObject().SetActive(true);  // back on: the old routine stays dropped
    SceneManager::Instance().ActiveScene()->Destroy(b->gameObject());
    // Two seconds of frames, four times the 0.5 wait, so a routine that survived would have run by
    // now.
    for (int i = 0; i < 120; ++i) loop.RunFrame();
    EXPECT_FALSE(fromA);
    EXPECT_FALSE(fromB);
    EXPECT_FALSE(other);
}

TEST_F(ProcFixture, DueRoutinesRunInTheOrderTheyWereStartedAndIndependently) {
    std::vector<int> order;
    // B starts before A although A was created first, so 1 before 2 shows that start order
    // decides, not object order.
    b->StartRoutine(Proc::DELAY_METHID(0.1f, [&] { order.push_back(1); }));
    a->StartRoutine(Proc::DELAY_METHID(0.1f, [&] { order.push_back(2); }));
    a->StartRoutine(Proc::DELAY_METHID(0.05f, [&] {
        order.push_back(3);
        // Started from inside a routine: waits for a later frame even with no wait.
        a->StartRoutine(Proc::DELAY_METHID(0.0f, [&] { order.push_back(4); }));
    }));
    for (int i = 0; i < 20; ++i) loop.RunFrame();
    // At 60 frames a second 0.05 is about 3 frames and 0.1 about 6: 3 runs first, 4 a frame later,
    // then 1 and 2 together.
    EXPECT_EQ(order, (std::vector<int>{3, 4, 1, 2}));
}
