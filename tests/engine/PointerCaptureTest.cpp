// The UI captures the pointer once a frame, before any Update: what gameplay reads through
// Input::IsPointerOverUi is that frame's capture, not a fresh hit test at the time of asking.

#include <gtest/gtest.h>

#include "app/ScenePoints.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "tests/support/TestGame.h"

TEST(PointerCapture, TheFramesCaptureHoldsAllFrameAndFollowsTheUiFromTheNextFrame) {
    TestGame game;
    game.WaitForPanel();
    GameObject& help = SceneObject("HelpButton");
    const auto at = ScenePoints::CentreOf(help);
    ASSERT_TRUE(at);

    Input::QueueDown(*at);
    game.Frames(1);
    EXPECT_TRUE(Input::IsPointerOverUi(0));
    EXPECT_FALSE(Input::IsPointerOverUi(1)) << "only the primary pointer";
    // The button goes away in the middle of the frame: the frame's capture stands.
    help.SetActive(false);
    EXPECT_TRUE(Input::IsPointerOverUi(Input::FirstTouchFingerId()));
    // The next frame hit-tests anew: nothing of the UI under the held pointer now.
    game.Frames(1);
    EXPECT_FALSE(Input::IsPointerOverUi(0));
    help.SetActive(true);
    EXPECT_FALSE(Input::IsPointerOverUi(0));
    game.Frames(1);
    EXPECT_TRUE(Input::IsPointerOverUi(0)) << "held over the button again";
    Input::QueueUp(*at);
    game.Frames(1);
    EXPECT_TRUE(Input::IsPointerOverUi(0)) << "the frame of the release still counts";
    game.Frames(1);
    EXPECT_FALSE(Input::IsPointerOverUi(0)) << "no touch, no capture";
}
