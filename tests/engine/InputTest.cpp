// The pointer: queued events become per-frame edges, one press and one release per frame.

#include "engine/input/Input.h"
#include "engine/core/EngineContext.h"

#include <gtest/gtest.h>

// A frame takes the queue only as far as one press or release. The release therefore waits for the
// second BeginFrame, and a tap shorter than a frame is not lost.
TEST(Input, ATapQueuedAtOnceIsSeenAsDownThenUpInTwoFrames) {
    EngineContext::Reset();
    Input::QueueDown({10, 20});
    Input::QueueUp({10, 20});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_FALSE(Input::GetPointerUp());
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_EQ(Input::PointerPosition(), Vec2(10, 20));
    // A frame with nothing queued ends the edge, so the release is reported for one frame only.
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointerUp());
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(Input, MovesWhileHeldUpdateThePositionWithoutEdges) {
    EngineContext::Reset();
    Input::QueueDown({100, 100});
    Input::BeginFrame();
    Input::QueueMove({90, 100});
    Input::QueueMove({80, 120});
    // Both moves are taken in this one frame and the last one wins: (90, 100) is never seen.
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_EQ(Input::PointerPosition(), Vec2(80, 120));
    Input::QueueDown({5, 5});  // a second press while held is not an edge
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointerDown());
    Input::QueueUp();  // release in place
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerUp());
    // The press ignored as an edge still moved the pointer, so a release without a position
    // reports (5, 5) and not (80, 120).
    EXPECT_EQ(Input::PointerPosition(), Vec2(5, 5));
}

TEST(Input, TheOverUiTestIsInstalledByTheUi) {
    EngineContext::Reset();
    // With no test installed the answer is false.
    EXPECT_FALSE(Input::IsPointerOverUi(0));
    Input::SetPointerOverUiTest([](int finger) { return finger == 0; });
    EXPECT_TRUE(Input::IsPointerOverUi(0));
    Input::SetPointerOverUiTest(nullptr);
}
