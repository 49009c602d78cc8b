// The game controller's phase machine, driven through the real main scene.

#include "game/flow/GameController.h"

#include <gtest/gtest.h>

#include <climits>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/SettingsStore.h"
#include "game/play/InputManager.h"
#include "game/play/PlayerBehaviour.h"
#include "game/services/AdManager.h"
#include "game/services/SaveManager.h"
#include "game/ui/TransitionPanelBehaviour.h"
#include "sdk/ads/MobileAds.h"
#include "tests/support/TestGame.h"

namespace {

// Both lookups are dereferenced unchecked, so the named object has to be in the active scene and
// has to carry a T. The reference points into that scene: fetch it again after the scene is
// unloaded or another TestGame is made.
template <class T>
T& Find(const char* objectName) {
    return *SceneManager::Instance().ActiveScene()->Find(objectName)->GetComponent<T>();
}

// Taps the open screen on stage select until play starts.
void StartPlay(TestGame& game) {
    // A failing ASSERT leaves just this helper, and the calling test runs on. The store has to
    // hold the help as shown, otherwise the tap opens the help window and PLAY is not reached
    // within the 10 frames.
    ASSERT_TRUE(game.RunUntilPhase(phase::STAGE_SELECT));
    game.WaitForPanel();
    // x = 100 lies left of the centre line of the 450 pixel wide screen. A tap on x = 225 would
    // start nothing.
    game.Tap(100, 400);
    ASSERT_TRUE(game.RunUntilPhase(phase::PLAY, 10));
}

// A store kept in a fresh folder, so that saves are written (and traced).
void InTempStore() {
    // The process id keeps test processes that run at the same time out of each other's folder.
    // Two tests of one process share the name, so the folder is emptied before the store opens;
    // otherwise the second would read what the first one saved.
    const auto dir = std::filesystem::temp_directory_path() / ("depthrun-gc-store-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    SettingsStore::Instance().Open(dir);
}

// This sets nothing but the flag. The play handler notices it in the next frame, which is why the
// tests run one frame after the kill before they note the frame number they count from.
void KillPlayer() { Find<PlayerBehaviour>("Player").IsDead(true); }

}  // namespace

// ENTRY and level 1 are already traced for frame 1 before the test runs a frame, so constructing
// the TestGame runs the first frame itself. The handler of ENTRY asks for STAGE_SELECT there, and
// the request takes effect in frame 2.
TEST(GameController, StartsOnEntryThenStageSelectOneFrameLater) {
    TestGame game;
    EXPECT_EQ(game.trace().FrameOf("phase", "phase", "ENTRY"), 1);
    EXPECT_EQ(game.trace().FrameOf("level", "level", 1), 1);
    game.Frames(1);
    EXPECT_EQ(game.trace().FrameOf("phase", "phase", "STAGE_SELECT"), 2);
    EXPECT_EQ(game.gc().Level(), 1);
    EXPECT_EQ(game.gc().Depth(), 0);
}

TEST(GameController, OnlyTheLastRequestOfAFrameIsEntered) {
    TestGame game;
    ASSERT_TRUE(game.RunUntilPhase(phase::STAGE_SELECT));
    game.gc().NextPhase(phase::PLAY);
    game.gc().NextPhase(phase::CLEAR);
    game.Frames(1);
    EXPECT_EQ(game.gc().Phase(), phase::CLEAR);
    // FrameOf answers -1 for an event that was not traced: the overwritten PLAY request was
    // dropped, not entered for a moment on the way to CLEAR.
    EXPECT_EQ(game.trace().FrameOf("phase", "phase", "PLAY"), -1);

    TestGame again;
    ASSERT_TRUE(again.RunUntilPhase(phase::STAGE_SELECT));
    again.gc().NextPhase(phase::PLAY);
    again.gc().NextPhase(phase::STAGE_SELECT);  // writing the current phase back cancels
    again.Frames(3);
    EXPECT_EQ(again.gc().Phase(), phase::STAGE_SELECT);
}

TEST(GameController, FitsTheGameAreaIntoTheScreen) {
    struct Case {
        int w, h;
        float gw, gh;
    };
    // The game area keeps width / height between 0.45 and 0.75. 360x840 is 0.43, too tall, so the
    // height is cut to 360 / 0.45 = 800. 800x600 is 1.33, too wide, so the width is cut to 600 *
    // 0.75 = 450. The other three lie within the range, two of them exactly on its ends, and stay
    // whole.
    const Case cases[] = {
        {360, 640, 360, 640}, {360, 800, 360, 800}, {360, 840, 360, 800}, {600, 800, 600, 800}, {800, 600, 450, 600},
    };
    for (const Case& c : cases) {
        TestGame game(c.w, c.h);
        EXPECT_EQ(game.gc().ScreenSize(), Vec2(static_cast<float>(c.w), static_cast<float>(c.h)));
        EXPECT_EQ(game.gc().GameSize(), Vec2(c.gw, c.gh)) << c.w << "x" << c.h;
    }
}

TEST(GameController, RefitsWhenTheWindowIsResized) {
    TestGame game(360, 640);
    game.Frames(2);
    game.backend().Resize(800, 600);
    game.Frames(1);
    EXPECT_EQ(game.gc().ScreenSize(), Vec2(800, 600));
    EXPECT_EQ(game.gc().GameSize(), Vec2(450, 600));
}

TEST(GameController, FirstTapEverOpensTheHelpInsteadOfPlaying) {
    TestGame game;
    ASSERT_TRUE(game.RunUntilPhase(phase::STAGE_SELECT));
    game.WaitForPanel();
    game.Tap(100, 400);
    game.Frames(5);
    EXPECT_EQ(game.gc().Phase(), phase::STAGE_SELECT);
    // The flag is set when the window opens, not when it closes, so it already reads true while
    // the help still covers stage select.
    EXPECT_TRUE(SaveManager::Instance().IsShowedHelp());
    EXPECT_TRUE(game.trace().Of("analytics").empty());
    EXPECT_EQ(game.trace().Of("window").back()["name"], "help");

    game.Tap(100, 400);  // on the window's backdrop: not a screen tap
    game.Frames(5);
    EXPECT_EQ(game.gc().Phase(), phase::STAGE_SELECT);
    // Closing the window carries on with the start that the first tap asked for; no second tap on
    // the screen is needed.
    ASSERT_TRUE(game.Click("HelpWindow/CloseButton"));
    ASSERT_TRUE(game.RunUntilPhase(phase::PLAY, 5));
    // A single gameStart in the trace shows that neither the tap that opened the help nor the one
    // on the backdrop was counted as a start.
    const auto starts = game.trace().Of("analytics");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["name"], "gameStart");
    EXPECT_EQ(starts[0]["params"], nlohmann::ordered_json({{"level", 1}}));
}

// Three stores tell the condition apart: level 3 with the second help flag unset opens the window,
// level 3 with the flag set plays at once, and level 2 with the flag unset plays at once too.
TEST(GameController, FromLevelThreeTheFourthHelpPageComesFirstOnce) {
    TestGame withoutHelp2(450, 800, SavedProgress(3, 3, true, false));
    ASSERT_TRUE(withoutHelp2.RunUntilPhase(phase::STAGE_SELECT));
    withoutHelp2.WaitForPanel();
    withoutHelp2.Tap(100, 400);
    withoutHelp2.Frames(5);
    EXPECT_EQ(withoutHelp2.gc().Phase(), phase::STAGE_SELECT);
    EXPECT_TRUE(SaveManager::Instance().IsShowedHelp2());  // the window opened on page 4
    EXPECT_TRUE(withoutHelp2.Click("HelpWindow/CloseButton"));
    EXPECT_TRUE(withoutHelp2.RunUntilPhase(phase::PLAY, 5));

    TestGame withHelp2(450, 800, SavedProgress(3, 3, true, true));
    StartPlay(withHelp2);

    // Level 3 is unlocked here but level 2 is selected, so it is the selected level that decides
    // about the help page, not the unlocked one.
    TestGame levelTwo(450, 800, SavedProgress(2, 3, true, false));
    StartPlay(levelTwo);
}

TEST(GameController, TapOnTheCentreLineStartsNothing) {
    TestGame game(450, 800, SavedProgress(1, 1, true, false));
    ASSERT_TRUE(game.RunUntilPhase(phase::STAGE_SELECT));
    game.WaitForPanel();
    game.Tap(225, 400);
    game.Frames(5);
    EXPECT_EQ(game.gc().Phase(), phase::STAGE_SELECT);
    // The tap is still heard although it starts nothing: sound 12 falls in the frame of the first
    // sound traced.
    EXPECT_EQ(game.trace().FrameOf("se", "id", 12), game.trace().Of("se").front()["frame"]);  // the tap sound
}

TEST(GameController, GameOverWithoutContinueWipesAfterOneSecondAndReEnters) {
    TestGame game(450, 800, SavedProgress(1, 1, true, false));
    StartPlay(game);
    game.Frames(10);
    KillPlayer();
    game.Frames(1);
    const long long seen = Time::FrameCount();  // the frame whose play handler saw the death
    auto& panel = Find<TransitionPanelBehaviour>("TransitionPanel");

    game.RunUntil([&] { return panel.State() == TransitionPanelBehaviour::SHOW; });
    EXPECT_EQ(Time::FrameCount(), seen + 60);  // 1 s at 60 fps
    EXPECT_EQ(game.trace().FrameOf("se", "id", 13), seen + 60);  // the wipe's sound

    ASSERT_TRUE(game.RunUntilPhase(phase::ENTRY));
    // At 60 fps 2.08 s are 124.8 frames, so frame 125 is the first one past the delay, and the
    // requested phase is entered in frame 126.
    EXPECT_EQ(Time::FrameCount(), seen + 126);  // requested in the frame 2.08 s had passed, entered one later
    ASSERT_TRUE(game.RunUntilPhase(phase::STAGE_SELECT, 2));
    EXPECT_EQ(Time::FrameCount(), seen + 127);
    EXPECT_EQ(game.gc().Level(), 1);

    const auto events = game.trace().Of("analytics");
    // The first event is the gameStart that StartPlay caused, the second the gameOver.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["name"], "gameOver");
    // Comparing the dumped text pins the order of the keys as well as their values.
    EXPECT_EQ(events[1]["params"].dump(), R"({"level":1,"depth":0,"continue_count":0,"is_continued":false})");
}

TEST(GameController, DeathWithAContinueLeftOpensContinueOneSecondLater) {
    TestGame game(450, 800, SavedProgress(3, 3, true, true));  // level 3 allows a continue
    ASSERT_EQ(game.gc().ContinueMaxCount(), 1);
    StartPlay(game);
    // Without this wait the wipe's routine could end between the two counts below and change the
    // number for a reason that has nothing to do with the death.
    game.Frames(40);  // the uncovering wipe of the entry has ended
    KillPlayer();
    game.Frames(1);
    const long long seen = Time::FrameCount();
    // Counted after the frame that saw the death, so the delayed request is already included. The
    // 30 frames that follow are half a second, short of the delay's end, and a handler that asked
    // again in each frame would raise the count.
    const std::size_t routines = SceneManager::Instance().ActiveScene()->routines().Count();
    game.Frames(30);
    // The play handler waits: no second delayed request was started meanwhile.
    EXPECT_EQ(SceneManager::Instance().ActiveScene()->routines().Count(), routines);
    ASSERT_TRUE(game.RunUntilPhase(phase::CONTINUE));
    // 60 frames of delay, and one more because a requested phase is entered in the frame after the
    // request.
    EXPECT_EQ(Time::FrameCount(), seen + 61);
    EXPECT_TRUE(game.trace().Of("analytics").size() == 1);  // only the start: the player has not decided
}

TEST(GameController, LevelButtonsMoveTheLevelWithinTheTable) {
    // Level 20 is unlocked, so the table's end is what stops the buttons here and not the player's
    // progress.
    TestGame game(450, 800, SavedProgress(1, 20, true, true));
    ASSERT_TRUE(game.RunUntilPhase(phase::STAGE_SELECT));
    // Drops the level notice of the start, so that the count at the end holds the button presses'
    // changes alone.
    game.trace().Clear();
    InputManager::Instance().SetKeyEvent(InputManager::KEY_PREV_BUTTON);
    game.Frames(2);
    EXPECT_EQ(game.gc().Level(), 1);
    EXPECT_TRUE(game.trace().Of("level").empty());  // no change, no notification

    InputManager::Instance().SetKeyEvent(InputManager::KEY_NEXT_BUTTON);
    game.Frames(2);
    EXPECT_EQ(game.gc().Level(), 2);
    EXPECT_EQ(game.gc().ContinueMaxCount(), 0);
    // 30 presses are more than needed: from level 2 the first 18 reach level 20 and the other 12
    // change nothing. With the earlier step from 1 to 2 that makes 19 notices.
    for (int i = 0; i < 30; ++i) {
        InputManager::Instance().SetKeyEvent(InputManager::KEY_NEXT_BUTTON);
        game.Frames(1);
    }
    EXPECT_EQ(game.gc().Level(), 20);
    EXPECT_EQ(game.gc().ContinueMaxCount(), 3);
    EXPECT_EQ(game.trace().Of("level").size(), 19u);
}

TEST(GameController, AClearAdvancesAndUnlocksTheNextLevel) {
    TestGame game(450, 800, SavedProgress(5, 5, true, true));
    StartPlay(game);
    game.gc().NextPhase(phase::CLEAR);
    game.Frames(1);
    // The clear is kept at once; the level shown moves on only at the next entry.
    EXPECT_EQ(game.gc().UnlockedLevel(), 6);
    EXPECT_EQ(game.gc().Level(), 5);
    game.gc().ToEntryPhase(0.0f, true);
    ASSERT_TRUE(game.RunUntilPhase(phase::STAGE_SELECT));
    EXPECT_EQ(game.gc().Level(), 6);
    EXPECT_EQ(game.gc().UnlockedLevel(), 6);
    const auto clear = game.trace().Of("analytics").back();
    EXPECT_EQ(clear["name"], "gameClear");
    // The event names level 5, the one that was cleared, although the entry has moved on to 6 by
    // the time it is read.
    EXPECT_EQ(clear["params"].dump(), R"({"level":5,"continue_count":0})");
}

TEST(GameController, ClearingTheHighestLevelStaysOnIt) {
    TestGame game(450, 800, SavedProgress(20, 20, true, true));
    StartPlay(game);
    // The notice of level 20 from the start has to go, since the test ends by requiring that no
    // level notice was traced after the clear.
    game.trace().Clear();
    game.gc().NextPhase(phase::CLEAR);
    game.Frames(1);
    game.gc().ToEntryPhase(0.0f, true);
    ASSERT_TRUE(game.RunUntilPhase(phase::STAGE_SELECT));
    EXPECT_EQ(game.gc().Level(), 20);
    EXPECT_TRUE(game.trace().Of("level").empty());
}

// The unlocked level is brought into 1 to 20 first, then the saved level into 1 to the unlocked
// one. For 40/30 that gives 20 and 20, and for 5/-2 it gives 1 and 1. A store with both values out
// of range still logs one warning, as 40/30 shows.
TEST(GameController, ASavedLevelIsClampedIntoTheUnlockedOnesWhichStayInTheTable) {
    // A stored level beyond the unlocked one unlocks nothing; an unlocked level beyond the
    // table opens no more than the table holds.
    struct Case {
        int saved, unlocked, level, unlockedAfter, warnings;
    };
    // A level below 1 already reads as 1 (the store's clamp warns of it when the store opens),
    // and the ends of the int range come to the table's ends without overflowing on the way.
    const Case cases[] = {
        {25, 3, 3, 3, 1},      {99, 3, 3, 3, 1}, {40, 30, 20, 20, 1},           {0, 4, 1, 4, 0},
        {-7, 1, 1, 1, 0},      {5, -2, 1, 1, 1}, {2, 5, 2, 5, 0},               {20, 20, 20, 20, 0},
        {INT_MIN, 3, 1, 3, 0}, {3, INT_MIN, 1, 1, 1}, {INT_MAX, INT_MAX, 20, 20, 1}, {INT_MAX - 1, 7, 7, 7, 1},
    };
    for (const Case c : cases) {
        // Empty until the setup function below fills it during the TestGame's construction, so it
        // can be dereferenced only after that. Declared before the game, it is destroyed after it
        // and still captures while the game is torn down.
        std::optional<LogCapture> capture;  // from the game's fresh engine on
        TestGame game(450, 800, [&capture, c] {
            // SavedProgress gives back a setup function, which is called here by hand so that the
            // capture can begin right after it; what is logged while the values are stored is not
            // counted.
            SavedProgress(c.saved, c.unlocked, true, true)();
            capture.emplace();
        });
        LogCapture& log = *capture;
        EXPECT_EQ(game.gc().Level(), c.level) << c.saved << "/" << c.unlocked;
        EXPECT_EQ(game.gc().UnlockedLevel(), c.unlockedAfter) << c.saved << "/" << c.unlocked;
        // The corrected value has to reach the save as well, not just the controller's own copy.
        EXPECT_EQ(SaveManager::Instance().UnlockedLevel(), c.unlockedAfter) << c.saved << "/" << c.unlocked;
        EXPECT_EQ(log.CountAtLeast(LogSeverity::Warning), c.warnings) << c.saved << "/" << c.unlocked;
    }
}

TEST(GameController, PauseStopsTheClockAndTheMusic) {
    TestGame game(450, 800, SavedProgress(1, 1, true, true));
    StartPlay(game);
    // The request is due after 0.5 s, or 30 frames. The 300 paused frames would be ten times
    // enough, so staying in PLAY shows that the delay runs on the scaled clock. It is kept rather
    // than dropped: ENTRY follows once the pause ends.
    game.gc().ToEntryPhase(0.5f, false);
    game.gc().GamePause(true);
    game.Frames(300);
    EXPECT_EQ(game.gc().Phase(), phase::PLAY);
    EXPECT_EQ(Time::Scale(), 0.0f);
    EXPECT_EQ(game.trace().Of("bgm").back()["paused"], true);
    game.gc().GamePause(false);
    ASSERT_TRUE(game.RunUntilPhase(phase::ENTRY, 200));
    EXPECT_EQ(game.trace().Of("bgm").back()["paused"], false);
}

// Background, ad and focus are separate reasons to pause, and taking one back leaves the others in
// force. They are lifted here one after another, and the clock has to stand still until the focus,
// the last of them, returns.
TEST(GameController, TheBackgroundAndTheFocusPauseTheGameUntilNoReasonIsLeft) {
    TestGame game(450, 800, SavedProgress(1, 1, true, true));
    StartPlay(game);
    // Taken before the pause is queued, so the exact comparison below also covers the frame that
    // delivers it.
    const double t0 = Time::Now();
    game.backend().QueueApplicationPause(true);
    game.Frames(1);
    game.gc().GamePause(true);  // an ad opens in the background
    game.backend().QueueFocus(false);
    game.Frames(120);
    game.gc().GamePause(false);  // the ad closes; the application is still in the background
    game.backend().QueueApplicationPause(false);
    game.Frames(120);
    EXPECT_EQ(Time::Scale(), 0.0f) << "the window has not the focus again";
    EXPECT_DOUBLE_EQ(Time::Now(), t0);  // from the frame that heard of the background on
    game.backend().QueueFocus(true);
    game.Frames(2);
    EXPECT_EQ(Time::Scale(), 1.0f);
    EXPECT_GT(Time::Now(), t0);
    const auto bgm = game.trace().Of("bgm");
    ASSERT_GE(bgm.size(), 2u);
    EXPECT_EQ(bgm[bgm.size() - 2]["paused"], true);
    EXPECT_EQ(bgm.back()["paused"], false);
}

TEST(GameController, ReturningFromTheBackgroundSetsUpTheAds) {
    // The store needs a folder of its own here, because a save is traced when it is written.
    TestGame game(450, 800, InTempStore);
    game.Frames(2);
    EXPECT_FALSE(AdManager::Instance().IsInit());
    const std::size_t savesBefore = game.trace().Of("save").size();
    game.backend().QueueApplicationPause(true);
    game.Frames(1);
    EXPECT_EQ(game.trace().Of("save").size(), savesBefore + 1);  // the store writes itself on pause
    game.backend().QueueApplicationPause(false);
    game.Frames(1);
    game.Frames(60);  // the stand-in initialises after 1 s
    EXPECT_TRUE(AdManager::Instance().IsInit());
}

TEST(GameController, SavesTheStoreWhenTheSceneEnds) {
    TestGame game(450, 800, InTempStore);
    game.Frames(2);
    const std::size_t savesBefore = game.trace().Of("save").size();
    // Running a frame here would save the change by itself and hide whether the end of the scene
    // does it.
    SaveManager::Instance().AdPoint(77);  // no frame's end follows this change
    SceneManager::Instance().UnloadActive();
    EXPECT_EQ(game.trace().Of("save").size(), savesBefore + 1);
    EXPECT_FALSE(SettingsStore::Instance().HasUnsavedChanges());
    // Reads the file back, since the value in memory would be 77 even if nothing had been written.
    std::ifstream file(SettingsStore::Instance().FilePath());
    EXPECT_EQ(nlohmann::json::parse(file)[SaveManager::KEY_AD_POINT], 77);
}

TEST(GameController, AFrameThatChangesTheStoreSavesItAndOnlyThatFrame) {
    TestGame game(450, 800, InTempStore);
    game.Frames(2);
    const std::size_t savesBefore = game.trace().Of("save").size();
    // These idle frames show that a save depends on a change; a store written in each frame would
    // add 30 entries to the trace.
    game.Frames(30);  // stage select, nothing changes
    EXPECT_EQ(game.trace().Of("save").size(), savesBefore);
    SaveManager::Instance().AdPoint(123);
    game.Frames(1);
    EXPECT_EQ(game.trace().Of("save").size(), savesBefore + 1);
    EXPECT_FALSE(SettingsStore::Instance().HasUnsavedChanges());
    std::ifstream file(SettingsStore::Instance().FilePath());
    const nlohmann::json onDisk = nlohmann::json::parse(file);
    EXPECT_EQ(onDisk[SaveManager::KEY_AD_POINT], 123);
}
