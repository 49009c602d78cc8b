// When the store reaches the disk (docs/engine.md, "When the store is saved"), on the real main
// scene. Here: a setting chosen in its window has no save of its own, the frame's save takes it
// (headless in the click's frame; a frame without room puts it off a few frames at most), and
// the in-house window saves each showing time the moment it writes it. The other saves are
// tested beside what they belong to: the frame's save (engine/FrameSaveTest.cpp: its put-off,
// the background's save), the clear's ahead of its analytics record (RecordsTest.cpp), the
// controller's as its scene ends and no save in frames that change nothing
// (GameControllerTest.cpp).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/SettingsStore.h"
#include "game/flow/GameController.h"
#include "game/services/SaveManager.h"
#include "game/ui/InHouseAdsModel.h"
#include "tests/support/TestGame.h"

namespace {

using Json = nlohmann::json;

// A returning player's store in a fresh folder, so that saves are written (and traced).
void InTempStore() {
    const auto dir = std::filesystem::temp_directory_path() / ("depthrun-store-saves-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    SettingsStore::Instance().Open(dir);
    SavedProgress(1, 1)();
}

Json OnDisk() {
    std::ifstream file(SettingsStore::Instance().FilePath());
    return Json::parse(file);
}

int MusicOnDisk() { return OnDisk().value(SaveManager::KEY_MUSIC_ON, -1); }

}  // namespace

TEST(StoreSaves, ASettingIsSavedByItsFramesEndOrAFewFramesLaterWhenTheFrameHasNoRoom) {
    struct Case {
        const char* what;
        bool noRoom;          // every frame already past the work ahead's start at its end
        int framesUnsaved;    // frames after the click's that end with the setting not yet on disk
    };
    const Case cases[] = {
        {"headless", false, 0},
        {"a window's frames, none with room", true, FrameLoop::kMaxSaveWaitFrames},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame game(450, 800, InTempStore);
        ASSERT_TRUE(game.RunUntilPhase(phase::STAGE_SELECT));
        game.WaitForPanel();
        ASSERT_TRUE(game.Click("SettingsButton"));
        game.Frames(1);
        ASSERT_EQ(MusicOnDisk(), -1);
        if (c.noRoom) game.loop().TimeWorkAhead(1e-9, 1e-9, 1e-9);
        const std::size_t saves = game.trace().Of("save").size();

        ASSERT_TRUE(game.Click("SettingsWindow/MusicToggle"));  // its frame has run
        EXPECT_EQ(SaveManager::Instance().IsMusicOn(), false);
        for (int frame = 0; frame < c.framesUnsaved; ++frame) {
            EXPECT_EQ(MusicOnDisk(), -1) << "the window saved on its own, " << frame << " frames after the click";
            game.Frames(1);
        }
        EXPECT_EQ(MusicOnDisk(), 0);
        EXPECT_EQ(game.trace().Of("save").size(), saves + 1);
        EXPECT_FALSE(SettingsStore::Instance().HasUnsavedChanges());
    }
}

TEST(StoreSaves, TheInHouseWindowSavesEachShowingTimeAsItWritesIt) {
    constexpr LocalDateTime kInstall{2026, 12, 1, 10, 0, 0};
    TestGame game(450, 800, [&] {
        InTempStore();
        LocalClock::Fix(kInstall);
    });
    auto& model = SceneComponent<InHouseAdsModel>("InHouseAdsWindow");
    model.draw = [] { return 0; };
    const std::size_t apps = model._adDataAry.size();
    ASSERT_GE(apps, 2u);

    // Between two frames: no frame's end has come when the disk is read.
    std::size_t saves = game.trace().Of("save").size();
    EXPECT_FALSE(model.IsShowInHouseAd());  // every app starts waiting a day
    EXPECT_EQ(game.trace().Of("save").size(), saves + apps) << "one save for each app's first time";
    for (std::size_t i = 0; i < apps; ++i) {
        EXPECT_EQ(OnDisk()[InHouseAdsModel::KeyOf(static_cast<int>(i))], "2026-12-01T10:00:00");
    }

    LocalClock::Fix(LocalDateTime::FromSeconds(kInstall.ToSeconds() + 2 * 86400));
    saves = game.trace().Of("save").size();
    EXPECT_TRUE(model.IsShowInHouseAd());
    EXPECT_EQ(game.trace().Of("save").size(), saves + 1);
    EXPECT_EQ(OnDisk()[InHouseAdsModel::KeyOf(model.ShowAdIndex())], "2026-12-03T10:00:00");
    EXPECT_FALSE(SettingsStore::Instance().HasUnsavedChanges());
    LocalClock::Fix(std::nullopt);
}
