// The gamepad in the real main scene: its A starts and jumps, B closes, the shoulders change
// the level (or a window's page), the d-pad and the stick run; when both run directions are held the one pressed
// last wins, as a finger's slide goes one way at a time.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Keys.h"
#include "engine/ui/Text.h"
#include "game/flow/GameController.h"
#include "tests/support/TestGame.h"

namespace {

void Press(TestGame& game, Key key) {
    Keys::QueueDown(key);
    Keys::QueueUp(key);
    game.Frames(2);
}

float PlayerX() { return SceneObject("Player").transform().position().x; }

// Holds `keys` for half a second of play; returns how far the character went along x.
float RunFor(TestGame& game, std::initializer_list<Key> keys) {
    const float start = PlayerX();
    for (Key k : keys) {
        Keys::QueueDown(k);
        game.Frames(1);
    }
    game.Frames(30);
    for (Key k : keys) Keys::QueueUp(k);
    game.Frames(1);
    return PlayerX() - start;
}

}  // namespace

TEST(Gamepad, AOpensTheFirstHelpBClosesItAndStartsAndAJumps) {
    TestGame game;
    ASSERT_TRUE(game.RunUntilPhase(phase::STAGE_SELECT));
    game.WaitForPanel();
    Press(game, Key::PadA);
    EXPECT_TRUE(SceneObject("HelpWindow").activeInHierarchy());
    EXPECT_EQ(game.gc().Phase(), phase::STAGE_SELECT);
    // In the window the level keys turn its pages, not the level.
    const Text& pager = SceneComponent<Text>("HelpWindow/Pager");
    Press(game, Key::PadRightShoulder);
    EXPECT_EQ(pager.text, "(2/3)");
    Press(game, Key::PadLeft);
    EXPECT_EQ(pager.text, "(1/3)");
    EXPECT_EQ(game.gc().Level(), 1);
    Press(game, Key::PadB);
    EXPECT_FALSE(SceneObject("HelpWindow").activeInHierarchy());
    ASSERT_TRUE(game.RunUntilPhase(phase::PLAY, 5));
    game.Frames(20);
    const float y = SceneObject("Player").transform().position().y;
    Press(game, Key::PadA);
    game.Frames(10);
    EXPECT_GT(SceneObject("Player").transform().position().y, y + 0.1f) << "A did not jump";
}

TEST(Gamepad, TheShouldersChangeTheLevelWithinTheUnlockedOnes) {
    TestGame game(450, 800, SavedProgress(1, 2));
    ASSERT_TRUE(game.RunUntilPhase(phase::STAGE_SELECT));
    game.WaitForPanel();
    const struct {
        Key key;
        int level;
    } steps[] = {{Key::PadRightShoulder, 2}, {Key::PadRightShoulder, 2}, {Key::PadLeftShoulder, 1}, {Key::PadLeftShoulder, 1}};
    for (const auto& s : steps) {
        Press(game, s.key);
        EXPECT_EQ(game.gc().Level(), s.level);
    }
    EXPECT_EQ(game.gc().Phase(), phase::STAGE_SELECT);
}

TEST(Gamepad, TheDpadAndTheStickRunAndOfTwoSidesHeldTheLastPressedWins) {
    TestGame game(450, 800, SavedProgress(1, 1));
    IntoPlay(game);
    game.Frames(20);
    const struct {
        const char* what;
        std::initializer_list<Key> keys;
        int side;
    } cases[] = {
        {"d-pad right", {Key::PadRight}, +1},
        {"stick left", {Key::StickLeft}, -1},
        {"stick left, then the d-pad right", {Key::StickLeft, Key::PadRight}, +1},
        {"Right, then A on the keyboard", {Key::Right, Key::A}, -1},
    };
    for (const auto& c : cases) {
        const float moved = RunFor(game, c.keys);
        EXPECT_GT(moved * static_cast<float>(c.side), 0.2f) << c.what << " moved " << moved;
    }
}
