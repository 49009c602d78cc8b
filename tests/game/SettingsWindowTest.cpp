// The settings window on the real main scene: it opens from stage select, each button saves
// its setting and applies it at once (music on the audio device, effects in the trace, the
// death's shake and flash, the wipe, the tap ripple), and a store with a setting starts with it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/flow/GameController.h"
#include "game/play/EffectTapBehaviour.h"
#include "game/play/PlayerBehaviour.h"
#include "game/services/SaveManager.h"
#include "game/ui/SettingsWindowBehaviour.h"
#include "game/ui/TransitionPanelBehaviour.h"
#include "game/view/BgmList.h"
#include "game/view/MainCameraBehaviour.h"
#include "tests/support/TestGame.h"

namespace {

// A returning player's store with `key` set to `value` (no key when value < 0).
std::function<void()> StoreWith(const char* key, int value, int level = 1) {
    return [=] {
        SavedProgress(level, level)();
        if (value >= 0) SettingsStore::Instance().SetInt(key, value);
    };
}

// Into stage select with the wipe done, then the settings window opened from its button.
void OpenSettings(TestGame& game) {
    ASSERT_TRUE(game.RunUntilPhase(phase::STAGE_SELECT));
    game.WaitForPanel();
    ASSERT_TRUE(game.Click("SettingsButton"));
    game.Frames(1);
    ASSERT_TRUE(SceneObject("SettingsWindow").activeSelf());
}

std::string Label(const std::string& button) {
    return SceneComponent<Text>("SettingsWindow/" + button + "/Label").text;
}

// What the audio device was last asked about the music.
const RecordingAudioDevice::Music* Music(const RecordingAudioDevice& device) {
    return device.MusicOf(SceneComponent<BgmList>("Sound").audioSource);
}

}  // namespace

TEST(SettingsWindow, OpensFromStageSelectWithTheWindowTracedAndTheButtonGoneInPlay) {
    TestGame game(450, 800, StoreWith("", -1));
    OpenSettings(game);
    const auto opened = game.trace().Of("window");
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back()["name"], "settings");
    EXPECT_EQ(opened.back()["open"], true);
    // Vibration only where the device has it: not on the desktop.
    EXPECT_FALSE(SceneObject("SettingsWindow/Panel/VibrationToggleRow").activeSelf());
    EXPECT_EQ(Label("Panel/MusicToggleRow/MusicToggle"), "ON");
    EXPECT_EQ(Label("Panel/MotionToggleRow/MotionToggle"), "OFF");
    // A press on the window's backdrop does not start a play.
    game.Tap(225, 700);
    game.Frames(3);
    EXPECT_EQ(game.gc().Phase(), phase::STAGE_SELECT);
    ASSERT_TRUE(game.Click("SettingsWindow/CloseButton"));
    game.Frames(1);
    EXPECT_EQ(game.trace().Of("window").back()["open"], false);
    game.Tap(100, 500);
    ASSERT_TRUE(game.RunUntilPhase(phase::PLAY, 5));
    EXPECT_FALSE(SceneObject("SettingsButton").activeSelf());
}

// The music on the audio device: a store with it off never starts the track; the toggle
// stops it and starts it again at once, and the store keeps the choice.
TEST(SettingsWindow, MusicOffNeverStartsTheTrackAndTheToggleStopsAndStartsIt) {
    struct Case {
        const char* name;
        int stored;  // music_on, or -1 for none
        bool playingAtStart;
    };
    const Case cases[] = {{"no setting", -1, true}, {"on", 1, true}, {"off", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingAudioDevice device;
        TestGame game(450, 800, [&] {
            StoreWith(SaveManager::KEY_MUSIC_ON, c.stored)();
            AudioDevice::SetCurrent(&device);
        });
        OpenSettings(game);
        const RecordingAudioDevice::Music* music = Music(device);
        EXPECT_EQ(music && music->playing, c.playingAtStart);
        ASSERT_TRUE(game.Click("SettingsWindow/MusicToggle"));
        game.Frames(1);
        music = Music(device);
        ASSERT_NE(music, nullptr);  // asked once now, whichever way
        EXPECT_EQ(music->playing, !c.playingAtStart);
        EXPECT_FALSE(music->paused);
        EXPECT_EQ(SettingsStore::Instance().GetInt(SaveManager::KEY_MUSIC_ON, -1), c.playingAtStart ? 0 : 1);
        EXPECT_EQ(Label("Panel/MusicToggleRow/MusicToggle"), c.playingAtStart ? "OFF" : "ON");
    }
}

// Effects off: not one effect plays from the toggle's own click on, through a play and a
// death; on again, the toggle's click is heard.
TEST(SettingsWindow, SoundOffPlaysNoEffectUntilItIsOnAgain) {
    TestGame game(450, 800, StoreWith("", -1));
    OpenSettings(game);
    game.trace().Clear();
    ASSERT_TRUE(game.Click("SettingsWindow/SoundToggle"));
    game.Frames(1);
    EXPECT_EQ(SettingsStore::Instance().GetInt(SaveManager::KEY_SOUND_ON, -1), 0);
    ASSERT_TRUE(game.Click("SettingsWindow/CloseButton"));
    game.Frames(1);
    game.Tap(100, 500);
    ASSERT_TRUE(game.RunUntilPhase(phase::PLAY, 5));
    game.Frames(30);
    SceneComponent<PlayerBehaviour>("Player").IsDead(true);
    ASSERT_TRUE(game.RunUntilPhase(phase::STAGE_SELECT, 600));  // the wipe's sound came and went unheard
    EXPECT_TRUE(game.trace().Of("se").empty()) << game.trace().Of("se").front().dump();
    game.WaitForPanel();
    ASSERT_TRUE(game.Click("SettingsButton"));
    game.Frames(1);
    ASSERT_TRUE(game.Click("SettingsWindow/SoundToggle"));
    game.Frames(1);
    EXPECT_FALSE(game.trace().Of("se").empty());
}

// Reduced motion, read from the store at each use: a death neither shakes the camera nor
// flashes, and still throws its sparks; without it both happen (the feedback test's own case).
TEST(SettingsWindow, ReducedMotionKeepsTheCameraStillAtADeathWithoutAFlash) {
    TestGame game(450, 800, StoreWith(SaveManager::KEY_MOTION_REDUCED, 1, 3));
    IntoPlay(game);
    game.Frames(30);
    auto& flash = SceneComponent<SpriteRenderer>("MainCamera/DeathFlash");
    auto& follow = SceneComponent<MainCameraBehaviour>("MainCamera");
    SceneComponent<PlayerBehaviour>("Player").IsDead(true);
    for (int i = 0; i < 20; ++i) {
        game.Frames(1);
        ASSERT_FALSE(flash.enabled) << "frame " << i;
        ASSERT_EQ(SceneObject("MainCamera").transform().position().x, follow.TargetPosX()) << "frame " << i;
    }
    const auto& sparks = SceneComponent<ParticleSystem>("DeathSparks");
    EXPECT_TRUE(sparks.isPlaying() || sparks.particleCount() > 0);
}

// The wipe with reduced motion: every tile is there from the start and fades in place, and it
// ends in the same frame as the sweep does, so everything timed on it stays.
TEST(SettingsWindow, ReducedMotionFadesTheWipesTilesInPlaceInTheSameTime) {
    struct Seen {
        long long framesToIdle = 0;
        int activeMidway = 0;
        float alphaMidway = 0.0f;
    };
    const auto watch = [](int reduced) {
        TestGame game(450, 800, StoreWith(SaveManager::KEY_MOTION_REDUCED, reduced));
        Seen seen;
        [&] { ASSERT_TRUE(game.RunUntilPhase(phase::STAGE_SELECT)); }();
        game.WaitForPanel();
        auto& panel = SceneComponent<TransitionPanelBehaviour>("TransitionPanel");
        game.gc().ToEntryPhase(0.0f, false);
        game.Frames(1);  // the covering wipe starts in this frame's routines
        const long long started = Time::FrameCount();
        game.Frames(17);  // about halfway through 0.58 s
        for (int i = 0; i < TransitionPanelBehaviour::_X_NUM; ++i) {
            for (int j = 0; j < TransitionPanelBehaviour::_Y_NUM; ++j) seen.activeMidway += panel.Tile(i, j)->activeSelf() ? 1 : 0;
        }
        seen.alphaMidway = panel.Tile(9, 20)->GetComponent<Graphic>()->color.a;
        game.RunUntil([&] { return panel.State() == TransitionPanelBehaviour::IDEL; });
        seen.framesToIdle = Time::FrameCount() - started;
        EXPECT_EQ(panel.Tile(0, 39)->GetComponent<Graphic>()->color.a, 1.0f);  // covered fully at the end
        return seen;
    };
    const Seen sweep = watch(0);
    const Seen fade = watch(1);
    const int all = TransitionPanelBehaviour::_X_NUM * TransitionPanelBehaviour::_Y_NUM;
    EXPECT_LT(sweep.activeMidway, all);
    EXPECT_EQ(sweep.alphaMidway, 1.0f);
    EXPECT_EQ(fade.activeMidway, all);
    EXPECT_GT(fade.alphaMidway, 0.3f);
    EXPECT_LT(fade.alphaMidway, 0.7f);
    EXPECT_EQ(fade.framesToIdle, sweep.framesToIdle);
}

// The tap ripple grows to twice its size as it fades; with reduced motion it only fades.
TEST(SettingsWindow, ReducedMotionKeepsTheTapRippleFromGrowing) {
    for (const int reduced : {0, 1}) {
        SCOPED_TRACE(reduced ? "reduced" : "full motion");
        TestGame game(450, 800, StoreWith(SaveManager::KEY_MOTION_REDUCED, reduced));
        OpenSettings(game);  // its backdrop keeps the press from starting a play
        Input::QueueDown({225, 80});
        game.Frames(5);
        GameObject* ring = nullptr;
        for (const auto& child : SceneObject("Canvas").children()) {
            if (!child->isDestroyed() && child->GetComponent<EffectTapBehaviour>()) ring = child->children().front().get();
        }
        ASSERT_NE(ring, nullptr);
        const float scale = ring->transform().localScale().x;
        if (reduced) {
            EXPECT_EQ(scale, 1.0f);
        } else {
            EXPECT_GT(scale, 1.3f);
        }
        EXPECT_LT(ring->GetComponent<Graphic>()->color.a, 0.8f);  // fading either way
        Input::QueueUp({225, 80});
        game.Frames(1);
    }
}

// The language button goes round the system's, English and Japanese, saved each time; what it
// shows is the choice, while the window's own texts stay in the language the game started in.
TEST(SettingsWindow, TheLanguageButtonGoesRoundTheChoicesAndSavesEach) {
    TestGame game(450, 800, StoreWith("", -1));
    OpenSettings(game);
    const std::string button = "Panel/LanguageButtonRow/LanguageButton";
    EXPECT_EQ(Label(button), "SYSTEM");
    const char* const round[][2] = {{"en", "English"}, {"ja", "日本語"}, {"", "SYSTEM"}};
    for (const auto& step : round) {
        ASSERT_TRUE(game.Click("SettingsWindow/LanguageButton"));
        game.Frames(1);
        EXPECT_EQ(SettingsStore::Instance().GetString(SaveManager::KEY_LANGUAGE, "?"), step[0]);
        EXPECT_EQ(Label(button), step[1]);
        EXPECT_EQ(SceneComponent<Text>("SettingsWindow/Panel/Title").text, "SETTINGS");
    }
}
