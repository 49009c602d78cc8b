// Saved progress, the input latch, analytics records and the ad points.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/SettingsStore.h"
#include "game/services/GameServices.h"
#include "game/flow/GameController.h"
#include "game/play/InputManager.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/SaveManager.h"
#include "sdk/analytics/AnalyticsService.h"
#include "tests/support/TestGame.h"

TEST(SaveManager, FirstRunDefaultsAndStoredValues) {
    ResetAllServices();
    SaveManager& save = SaveManager::Instance();
    // Each SaveManager accessor is a pair under one name: without an argument it reads, with one
    // it writes.
    EXPECT_EQ(save.CurrentLevel(), 1);
    EXPECT_EQ(save.UnlockedLevel(), 1);
    EXPECT_FALSE(save.IsShowedHelp());
    EXPECT_FALSE(save.IsShowedHelp2());
    EXPECT_EQ(save.AdPoint(), 1000);
    save.IsShowedHelp(true);
    // Read from the store directly, to show that the setter has already written the value there.
    EXPECT_EQ(SettingsStore::Instance().GetInt("is_showed_help"), 1);
    SettingsStore::Instance().SetInt("is_showed_help2", 2);
    EXPECT_FALSE(save.IsShowedHelp2());  // only a stored 1 is true
    save.CurrentLevel(5);
    EXPECT_EQ(save.CurrentLevel(), 5);
    EXPECT_EQ(SettingsStore::Instance().GetInt("current_level"), 5);
}

// SetKeyEvent only collects; UpdateKeyEvent makes the collected events visible to IsKeyEvent and
// drops those of the frame before.
TEST(InputManager, TheLatchShowsEachEventForExactlyOneFrame) {
    GameServices::Reset();
    InputManager& input = InputManager::Instance();
    input.SetKeyEvent(InputManager::KEY_PREV_BUTTON);
    // The same key is set twice on purpose: the repeat merges with the first and must not last
    // into a second frame.
    input.SetKeyEvent(InputManager::KEY_PREV_BUTTON);
    input.SetKeyEvent(InputManager::KEY_LEFT);
    EXPECT_FALSE(input.IsKeyEvent(InputManager::KEY_PREV_BUTTON));  // not before the latch
    input.UpdateKeyEvent();
    EXPECT_TRUE(input.IsKeyEvent(InputManager::KEY_PREV_BUTTON));
    // A mask matches as soon as one of its keys is latched; not all of them have to be.
    EXPECT_TRUE(input.IsKeyEvent(InputManager::KEY_MASK_SCREEN));
    EXPECT_FALSE(input.IsKeyEvent(InputManager::KEY_NEXT_BUTTON));
    // Nothing was set since the last update, so this one leaves the latch empty. The combined
    // check below is false only when neither key is there.
    input.UpdateKeyEvent();
    EXPECT_FALSE(input.IsKeyEvent(InputManager::KEY_PREV_BUTTON | InputManager::KEY_LEFT));
    EXPECT_EQ(InputManager::KEY_MASK_SCREEN, 7);
}

TEST(AnalyticsManager, EventsAreAppendedWithTheirParametersInOrder) {
    ResetAllServices();
    // The process id keeps test runs at the same time apart. Ids come round again, so a directory
    // left under this name is removed first.
    const auto dir = std::filesystem::temp_directory_path() / ("depthrun-analytics-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    analytics::AnalyticsService::Instance().Open(dir);
    AnalyticsManager::Instance().ReportGameStart(3);
    AnalyticsManager::Instance().ReportGameOver(3, 7, 1, true);
    AnalyticsManager::Instance().ReportGameClear(3, 2);
    // Read while the service still has the record open, so every event must have reached the file
    // by the time its report returns.
    std::ifstream in(dir / "analytics.jsonl");
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    // The lines are compared as whole strings, so a changed parameter order, an extra line or a
    // missing one fails too.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"({"name":"gameStart","params":{"level":3}})",
                         R"({"name":"gameOver","params":{"level":3,"depth":7,"continue_count":1,"is_continued":true}})",
                         R"({"name":"gameClear","params":{"level":3,"continue_count":2}})",
                     }));
    GameServices::Reset();
    std::filesystem::remove_all(dir);
}

// The record stays open between events; whatever happened to the file meanwhile, the next
// event lands in the file that the name leads to now, as a whole line.
TEST(AnalyticsService, EachEventReachesTheFileTheNameLeadsToNow) {
    namespace fs = std::filesystem;
    const auto dir = fs::temp_directory_path() / ("depthrun-analytics-open-" + std::to_string(::getpid()));
    const fs::path record = dir / "analytics.jsonl";
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file when append returns.
    const auto append = [](const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::app) << text; };
    const auto read = [](const fs::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The line break is a separate ordinary literal, because a raw string would keep the backslash
    // and the n as two characters.
    const std::string event = R"({"name":"e","params":{}})" "\n";
    struct Case {
        const char* what;
        // Runs between the two events and plays the part of whoever else touches the file.
        std::function<void()> meanwhile;
        std::string expected;  // the record after the second event
    };
    // After a removal, a move or a replacement, an open stream still leads to the old file, and an
    // event written there would be missing under the name. The last two cases change the same file
    // in place: a cut line is first ended with a line break, so the event starts on a line of its
    // own.
    const std::vector<Case> cases = {
        {"left alone", [] {}, event + event},
        {"removed", [&] { fs::remove(record); }, event},
        {"moved away", [&] { fs::rename(record, dir / "old.jsonl"); }, event},
        {"replaced", [&] { append(dir / "new", "x\n"); fs::rename(dir / "new", record); }, "x\n" + event},
        {"added to by another writer, cut", [&] { append(record, "{\"cut"); }, event + "{\"cut\n" + event},
        {"rewritten shorter", [&] { std::ofstream(record, std::ios::trunc) << "y\n"; }, "y\n" + event},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAllServices();
        // Open therefore gets a directory that does not exist yet, and no case sees files of the
        // one before.
        fs::remove_all(dir);
        auto& service = analytics::AnalyticsService::Instance();
        service.Open(dir);
        // This event also creates the record, which the removing and renaming cases need to find.
        ASSERT_TRUE(service.LogEvent("e", {}));
        c.meanwhile();
        ASSERT_TRUE(service.LogEvent("e", {}));
        EXPECT_EQ(read(record), c.expected);
    }
    GameServices::Reset();
    fs::remove_all(dir);
}

TEST(AdManager, AdPointsGrowPerDepthAndCarryTheRemainder) {
    TestGame game;  // the first clear on a fresh install finds 1000 points
    // 1000 points are enough for an ad, and showing one costs 1000, which leaves 0.
    EXPECT_TRUE(AdManager::Instance().CheckInterstitialAd());
    EXPECT_EQ(SaveManager::Instance().AdPoint(), 0);
    SaveManager::Instance().AdPoint(900);
    for (int i = 0; i < 3; ++i) game.gc().GoToNextDepth();
    EXPECT_FALSE(AdManager::Instance().CheckInterstitialAd());
    // Three depths at 30 points each make 900 + 90 = 990. That is short of 1000, so no ad is due
    // and the points are kept.
    EXPECT_EQ(SaveManager::Instance().AdPoint(), 990);
    SaveManager::Instance().AdPoint(900);
    // The check adds points for all depths reached in this play, not just for the new one: four
    // depths give 900 + 120 = 1020, and 20 remain after the ad.
    game.gc().GoToNextDepth();
    EXPECT_TRUE(AdManager::Instance().CheckInterstitialAd());
    EXPECT_EQ(SaveManager::Instance().AdPoint(), 20);
}
