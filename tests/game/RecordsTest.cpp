// Records per level, the totals of all plays and the ending: the record arithmetic, the store's
// keys and their clamp, the tally's flushes, and the real main scene at stage select, in play,
// at a clear and back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/ui/Text.h"
#include "game/flow/GameController.h"
#include "game/flow/PlayTally.h"
#include "game/play/InputManager.h"
#include "game/play/PlayerBehaviour.h"
#include "game/services/GameServices.h"
#include "game/services/LevelRecord.h"
#include "game/services/SaveManager.h"
#include "game/ui/RecordText.h"
#include "game/view/RecordFlourishBehaviour.h"
#include "game/view/SeList.h"
#include "tests/support/TestGame.h"

namespace {

using Json = nlohmann::json;

// A store kept in a fresh folder, so that saves are written (and traced).
void InTempStore() {
    // The process id in the name keeps test processes that run side by side out of each other's
    // folder, and the removal clears what an earlier test of the same process left there.
    const auto dir = std::filesystem::temp_directory_path() / ("depthrun-records-store-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    SettingsStore::Instance().Open(dir);
}

// Reads the file rather than the store's memory, so a value found here was really saved. Parsing
// throws when the file is missing or is no JSON, which fails the test; a test that calls this
// opens its store with InTempStore first.
Json OnDisk() {
    std::ifstream file(SettingsStore::Instance().FilePath());
    return Json::parse(file);
}

// From stage select into PLAY by a tap, as a player does it. A failed ASSERT returns from this
// helper only, so the calling test runs on and its own later checks fail too.
void StartPlay(TestGame& game) {
    ASSERT_TRUE(game.RunUntilPhase(phase::STAGE_SELECT));
    game.WaitForPanel();
    game.Tap(100, 400);
    ASSERT_TRUE(game.RunUntilPhase(phase::PLAY, 10));
}

const std::string& TextOf(const std::string& path) { return SceneComponent<Text>(path).text; }
bool Shown(const std::string& path) { return SceneObject(path).activeInHierarchy(); }

}  // namespace

// Time and deaths are compared apart: a play of 4000 ms with 3 deaths against {5000, 2} gives
// {4000, 2}, a pair that no single play reached. One better part is enough for improved; an equal
// one is not.
TEST(LevelRecord, EachPartIsBestOnItsOwnAndOnlyABetterPartIsANewRecord) {
    constexpr int N = LevelRecord::NONE;
    struct Case {
        const char* name;
        LevelRecord old;
        int timeMs, deaths;
        LevelRecord best;
        bool improved;
    };
    // In the half record the stored 5000 is dropped, not kept as the better time, so the slower
    // 6000 becomes the best. The range rows show the lower bounds: a time of 0 becomes 1, and
    // deaths of -4 become 0.
    const Case cases[] = {
        {"a first clear", {N, N}, 5000, 2, {5000, 2}, true},
        {"faster with more deaths: the time only", {5000, 2}, 4000, 3, {4000, 2}, true},
        {"slower with fewer deaths: the deaths only", {5000, 2}, 6000, 1, {5000, 1}, true},
        {"both better", {5000, 2}, 4000, 0, {4000, 0}, true},
        {"the same again", {5000, 2}, 5000, 2, {5000, 2}, false},
        {"both worse", {5000, 2}, 6000, 3, {5000, 2}, false},
        {"half a record counts as none", {5000, N}, 6000, 1, {6000, 1}, true},
        {"a clear below range comes into it", {N, N}, 0, -4, {1, 0}, true},
        {"a clear above range comes into it", {N, N}, INT_MAX, INT_MAX, {LevelRecord::MAX_TIME_MS, LevelRecord::MAX_DEATHS}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelRecord::Outcome out = LevelRecord::AfterClear(c.old, c.timeMs, c.deaths);
        EXPECT_EQ(out.best.timeMs, c.best.timeMs);
        EXPECT_EQ(out.best.deaths, c.best.deaths);
        EXPECT_EQ(out.improved, c.improved);
    }
}

TEST(SaveManagerRecords, NonsenseRecordsAndTotalsAreClampedWithOneWarningEach) {
    struct Case {
        const char* stored;  // the whole store, JSON
        const char* after;   // the whole store after the clamp
        std::size_t warnings;
    };
    // A record stands or falls as a pair: one bad or absent half removes both keys with a single
    // warning, so two bad levels give two warnings. The finished flag and the totals are put back
    // to 0 with their keys kept, and each total warns for itself. The rows at 9999 and 10000
    // deaths mark both sides of the limit.
    const Case cases[] = {
        {R"({"best_time_ms_03": 12340, "best_deaths_03": 1})", R"({"best_time_ms_03": 12340, "best_deaths_03": 1})", 0},
        {R"({"best_time_ms_03": 1, "best_deaths_03": 9999})", R"({"best_time_ms_03": 1, "best_deaths_03": 9999})", 0},
        {R"({"best_time_ms_03": -5, "best_deaths_03": 1})", "{}", 1},
        {R"({"best_time_ms_03": 0, "best_deaths_03": 0})", "{}", 1},
        {R"({"best_time_ms_03": 360000001, "best_deaths_03": 0})", "{}", 1},
        {R"({"best_time_ms_03": 1000, "best_deaths_03": -1})", "{}", 1},
        {R"({"best_time_ms_03": 1000, "best_deaths_03": 10000})", "{}", 1},
        {R"({"best_time_ms_03": "fast", "best_deaths_03": 0})", "{}", 1},
        {R"({"best_time_ms_03": 1000})", "{}", 1},       // half a record
        {R"({"best_deaths_99": 2})", "{}", 1},
        {R"({"best_time_ms_04": -5, "best_deaths_04": 1, "best_time_ms_05": 7, "best_deaths_05": -7})", "{}", 2},
        {R"({"game_finished": 2})", R"({"game_finished": 0})", 1},
        {R"({"game_finished": 1})", R"({"game_finished": 1})", 0},
        {R"({"total_time_ms": -1, "total_deaths": -7})", R"({"total_time_ms": 0, "total_deaths": 0})", 2},
        {R"({"total_time_ms": 2147483647, "total_deaths": 12})", R"({"total_time_ms": 2147483647, "total_deaths": 12})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ResetAllServices();
        SettingsStore& store = SettingsStore::Instance();
        ASSERT_TRUE(store.LoadFromText(c.stored));
        // The capture starts after the load, so that the count holds what the clamp logs and
        // nothing that loading might log.
        LogCapture log;
        SaveManager::Instance().ClampStoredValues();
        ASSERT_EQ(log.Entries().size(), c.warnings);
        for (const auto& entry : log.Entries()) EXPECT_EQ(entry.severity, LogSeverity::Warning);
        // Both sides are parsed before they are compared, so spacing and the order of keys don't
        // matter.
        EXPECT_EQ(Json::parse(store.ToText()), Json::parse(c.after));
    }
}

TEST(SaveManagerRecords, AStoreWithoutThemReadsAsNoRecordAndTheKeysCarryTwoDigits) {
    ResetAllServices();
    SaveManager& save = SaveManager::Instance();
    EXPECT_EQ(SaveManager::KeyBestTimeMs(3), "best_time_ms_03");
    EXPECT_EQ(SaveManager::KeyBestDeaths(12), "best_deaths_12");
    for (int level = 1; level <= 20; ++level) EXPECT_FALSE(save.Record(level).Exists()) << level;
    EXPECT_FALSE(save.IsGameFinished());
    EXPECT_EQ(save.TotalTimeMs(), 0);
    EXPECT_EQ(save.TotalDeaths(), 0);

    // Zero deaths is a real value, stored as 0 and read as flawless, so an absent record has to be
    // told from it by something other than 0.
    save.Record(3, {12340, 0});
    EXPECT_EQ(SettingsStore::Instance().GetInt("best_time_ms_03"), 12340);
    EXPECT_EQ(SettingsStore::Instance().GetInt("best_deaths_03"), 0);
    EXPECT_TRUE(save.Record(3).IsFlawless());
    // A value put there after the clamp still reads as no record.
    SettingsStore::Instance().SetInt("best_deaths_03", -2);
    EXPECT_FALSE(save.Record(3).Exists());
}

// The tally takes the clock as an argument, in seconds, so the test sets the times itself and runs
// no frames. A flush adds only what has gathered since the flush before it.
TEST(PlayTally, TheTotalsReachTheStoreOnlyAtAFlushInWholeMilliseconds) {
    ResetAllServices();
    SaveManager& save = SaveManager::Instance();
    SettingsStore& store = SettingsStore::Instance();
    PlayTally tally;
    tally.Flush(5.0, save);
    EXPECT_FALSE(store.HasKey(SaveManager::KEY_TOTAL_TIME_MS)) << "nothing to add, nothing written";
    EXPECT_FALSE(store.HasKey(SaveManager::KEY_TOTAL_DEATHS));

    tally.StartPlay(10.0);
    // 1.5 ms have passed, and only the whole one goes into the integer total.
    tally.Flush(10.0015, save);
    EXPECT_EQ(save.TotalTimeMs(), 1);
    tally.Flush(10.0025, save);  // the half millisecond left over counts now
    EXPECT_EQ(save.TotalTimeMs(), 2);
    tally.Death();
    tally.Death();
    EXPECT_EQ(save.TotalDeaths(), 0) << "a death reaches the store at a flush";
    // The play is 2000 ms old and 2 of them are stored already, so this flush adds 1998, along
    // with the two deaths. Adding the whole play again would give 2002.
    tally.Flush(12.0, save);
    EXPECT_EQ(save.TotalDeaths(), 2);
    EXPECT_EQ(save.TotalTimeMs(), 2000);

    // The end fixes the play at 10 seconds. The flush at 100.0 then adds the 8000 ms still missing
    // from the 2000 stored, not the 88 seconds since the last flush.
    tally.EndPlay(20.0);
    tally.Flush(100.0, save);  // after its end a play adds no time
    EXPECT_EQ(save.TotalTimeMs(), 10000);
    // A flush hands the totals on but leaves the play's own time and deaths as they are, so they
    // can still be read afterwards for the record.
    EXPECT_EQ(tally.PlayTimeMs(100.0), 10000);
    EXPECT_EQ(tally.PlayDeaths(), 2);

    // A new play starts its own time and deaths from zero, while the totals in the store go on
    // from where they were.
    tally.StartPlay(200.0);
    EXPECT_EQ(tally.PlayDeaths(), 0);
    EXPECT_EQ(tally.PlayTimeMs(200.5), 500);
    // One below the largest int, so the 10000 ms of the next flush would overflow a plain int sum.
    save.TotalTimeMs(INT_MAX - 1);
    tally.Flush(210.0, save);
    EXPECT_EQ(save.TotalTimeMs(), INT_MAX) << "the total stays at its largest value";
}

TEST(RecordText, TimesTotalsAndRecordLinesInBothLanguages) {
    // Times are cut, not rounded: 12345 ms shows as 12.34s and 59999 as 59.99s, so a time is not
    // shown as a minute before it is one. Minutes appear from 60 seconds and hours from 60
    // minutes, with the lower parts padded to two digits; a negative time reads as zero.
    const struct {
        int ms;
        const char* time;
        const char* total;
    } times[] = {
        {0, "0.00s", "0:00"},           {9, "0.00s", "0:00"},
        {12345, "12.34s", "0:12"},      {59999, "59.99s", "0:59"},
        {65200, "1:05.20", "1:05"},     {3599990, "59:59.99", "59:59"},
        {3723450, "1:02:03.45", "1:02:03"}, {-3, "0.00s", "0:00"},
    };
    for (const auto& t : times) {
        EXPECT_EQ(RecordText::TimeText(t.ms), t.time) << t.ms;
        EXPECT_EQ(RecordText::TotalTimeText(t.ms), t.total) << t.ms;
    }
    // An empty record gives an empty line. No deaths has a wording of its own, and English tells
    // one death from several.
    const struct {
        const char* lang;
        LevelRecord record;
        const char* line;
    } lines[] = {
        {"en", {}, ""},
        {"en", {12340, 0}, "BEST 12.34s \u00B7 FLAWLESS"},
        {"en", {65200, 1}, "BEST 1:05.20 \u00B7 1 death"},
        {"en", {9800, 3}, "BEST 9.80s \u00B7 3 deaths"},
        {"ja", {12340, 0}, "ベスト 12.34s \u00B7 ノーダウン"},
        {"ja", {9800, 3}, "ベスト 9.80s \u00B7 ダウン3回"},
    };
    for (const auto& l : lines) {
        SystemLanguage::SetOverride(l.lang);
        GameServices::Reset();  // the language is chosen when the texts are first used
        EXPECT_EQ(RecordText::RecordLine(l.record), l.line);
    }
    // The last case leaves Japanese behind. Both steps are needed to undo it: the override is
    // cleared, and the services are reset so that the texts are chosen anew.
    SystemLanguage::SetOverride("");
    GameServices::Reset();
    EXPECT_EQ(RecordText::DepthText(3, 7), "DEPTH 3/7");
    EXPECT_EQ(RecordText::Fill("ALL {0} LEVELS", "20"), "ALL 20 LEVELS");
    EXPECT_EQ(RecordText::Fill("NO PLACE", "20"), "NO PLACE");
}

TEST(Records, AClearKeepsItsGameTimeAndDeathsInTheSaveThatUnlocksTheNextLevel) {
    // Level 3 allows one continue: a death, a continue, then the diamond.
    TestGame game(450, 800, [] {
        // The store is opened first, so that the progress is set in the store the game then runs
        // on.
        InTempStore();
        SavedProgress(3, 3)();
    });
    StartPlay(game);
    // The latest phase event is the entry into PLAY. Its time and its frame are both kept, because
    // the pause lets frames go by while game time stands still.
    const double playAt = game.trace().Of("phase").back()["t"].get<double>();
    const long long playFrame = game.trace().Of("phase").back()["frame"].get<long long>();
    game.Frames(60);
    game.gc().GamePause(true);  // an ad: game time stands still
    game.Frames(90);
    game.gc().GamePause(false);
    SceneComponent<PlayerBehaviour>("Player").IsDead(true);
    ASSERT_TRUE(game.RunUntilPhase(phase::CONTINUE, 120));
    game.gc().IsContinuing(true);  // as a watched rewarded ad does
    game.gc().ContinueCount(1);
    SceneObject("ContinueWindow").SetActive(false);
    ASSERT_TRUE(game.RunUntilPhase(phase::PLAY, 600));
    game.Frames(20);
    // The clear is asked for directly instead of playing down to the diamond. The one frame after
    // it lets the phase take hold, and the record and the save are expected in that same frame.
    game.gc().NextPhase(phase::CLEAR);
    game.Frames(1);
    ASSERT_EQ(game.gc().Phase(), phase::CLEAR);

    const double clearAt = game.trace().Of("phase").back()["t"].get<double>();
    const long long clearFrame = game.trace().Of("phase").back()["frame"].get<long long>();
    // The expected time comes from the trace's own two phase events, rounded to whole
    // milliseconds. It spans the death and the continue, so a clock started again at the continue
    // would give a shorter time and fail.
    const int ms = static_cast<int>(std::lround((clearAt - playAt) * 1000.0));
    // Every frame counted but the paused ones (the pause takes hold from the frame after).
    EXPECT_NEAR(clearAt - playAt, static_cast<double>(clearFrame - playFrame - 90) / 60.0, 1.5 / 60.0);
    const auto records = game.trace().Of("record");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["level"], 3);
    EXPECT_NEAR(records[0]["time"].get<double>(), ms / 1000.0, 1e-9);
    EXPECT_EQ(records[0]["deaths"], 1);
    EXPECT_TRUE(game.gc().IsNewRecord());
    // In the one save of the clear, before the analytics record it (not the frame's save after it).
    EXPECT_EQ(game.trace().FrameOf("record"), clearFrame);
    EXPECT_EQ(game.trace().FrameOf("analytics", "name", "gameClear"), clearFrame);
    std::vector<std::string> clearFrameEvents;
    for (const auto& e : game.trace().Events()) {
        // Only saves and analytics of the clear's frame are gathered, in the order they were
        // traced. The comparison therefore asks for exactly one of each, with the save first.
        if (e["frame"] == clearFrame && (e["ev"] == "save" || e["ev"] == "analytics")) clearFrameEvents.push_back(e["ev"]);
    }
    EXPECT_EQ(clearFrameEvents, (std::vector<std::string>{"save", "analytics"}));
    const Json disk = OnDisk();
    EXPECT_EQ(disk["best_time_ms_03"], ms);
    EXPECT_EQ(disk["best_deaths_03"], 1);
    EXPECT_EQ(disk["unlocked_level"], 4);
    EXPECT_EQ(disk["total_deaths"], 1);
    // One millisecond of slack, because the tally cuts its time to whole milliseconds while the
    // expected value is rounded.
    EXPECT_NEAR(disk["total_time_ms"].get<int>(), ms, 1) << "time in PLAY and CONTINUE, the play's own";
    EXPECT_FALSE(disk.contains("game_finished")) << "not the last level";
}

TEST(Records, NoFrameOfPlayWritesTheStoreADeathAndAPauseHandOnTheTotals) {
    TestGame game(450, 800, [] {
        InTempStore();
        SavedProgress(1, 1)();
    });
    StartPlay(game);
    // Entering play may have saved already, so later saves are counted from here.
    const std::size_t saves = game.trace().Of("save").size();
    game.Frames(120);
    EXPECT_EQ(game.trace().Of("save").size(), saves) << "a frame of play wrote the store";
    EXPECT_FALSE(SettingsStore::Instance().HasKey(SaveManager::KEY_TOTAL_TIME_MS));

    SceneManager::Instance().ActiveScene()->BroadcastApplicationPause(true);  // as the frame loop does, then it saves
    const int paused = SaveManager::Instance().TotalTimeMs();
    // 120 frames at 60 a second make 2000 ms; the slack of 20 is a little more than one frame.
    EXPECT_NEAR(paused, 2000, 20);
    SceneManager::Instance().ActiveScene()->BroadcastApplicationPause(false);
    game.Frames(60);
    // These 60 frames are held in the tally alone. They turn up in the store at the death below,
    // as the extra 1000 ms.
    EXPECT_EQ(SaveManager::Instance().TotalTimeMs(), paused);

    SceneComponent<PlayerBehaviour>("Player").IsDead(true);  // level 1 has no continue: a game over
    game.Frames(1);
    EXPECT_EQ(game.trace().Of("save").size(), saves + 2);  // the pause's frame and the death's
    EXPECT_EQ(OnDisk()["total_deaths"], 1);
    EXPECT_NEAR(OnDisk()["total_time_ms"].get<int>(), paused + 1000, 20);
    EXPECT_TRUE(game.trace().Of("record").empty());
    ASSERT_TRUE(game.RunUntilPhase(phase::STAGE_SELECT));
    EXPECT_FALSE(SaveManager::Instance().Record(1).Exists()) << "a game over is no record";
}

TEST(Records, StageSelectShowsTheShownLevelsRecordAndPlayShowsTheDepth) {
    TestGame game(450, 800, [] {
        SavedProgress(3, 4)();
        SaveManager::Instance().Record(1, {9800, 1});
        SaveManager::Instance().Record(2, {12340, 0});
        SaveManager::Instance().Record(3, {65200, 2});
    });
    ASSERT_TRUE(game.RunUntilPhase(phase::STAGE_SELECT));
    // The steps build on each other, each starting from the level the one before it left, so their
    // order matters. A key of 0 presses nothing and checks the level shown at first; level 4 is
    // unlocked but has no record, so its line is empty.
    const struct {
        int key;  // the button pressed before
        int level;
        const char* line;
        bool star;
    } steps[] = {
        {0, 3, "BEST 1:05.20 \u00B7 2 deaths", false},
        {InputManager::KEY_PREV_BUTTON, 2, "BEST 12.34s \u00B7 FLAWLESS", true},
        {InputManager::KEY_PREV_BUTTON, 1, "BEST 9.80s \u00B7 1 death", false},
        {InputManager::KEY_NEXT_BUTTON, 2, "BEST 12.34s \u00B7 FLAWLESS", true},
        {InputManager::KEY_NEXT_BUTTON, 3, "BEST 1:05.20 \u00B7 2 deaths", false},
        {InputManager::KEY_NEXT_BUTTON, 4, "", false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.level);
        if (s.key) InputManager::Instance().SetKeyEvent(s.key);
        game.Frames(2);
        ASSERT_EQ(game.gc().Level(), s.level);
        EXPECT_TRUE(Shown("RecordText"));
        EXPECT_EQ(TextOf("RecordText"), s.line);
        EXPECT_EQ(Shown("RecordText/Star"), s.star);
        EXPECT_FALSE(Shown("DepthText"));
    }
    EXPECT_FALSE(Shown("EndingButton")) << "the game is not finished";

    InputManager::Instance().SetKeyEvent(InputManager::KEY_PREV_BUTTON);  // level 3: four depths
    game.Frames(2);
    StartPlay(game);
    EXPECT_FALSE(Shown("RecordText"));
    ASSERT_TRUE(Shown("DepthText"));
    EXPECT_EQ(TextOf("DepthText"), "DEPTH 0/4");
    EXPECT_EQ(TextOf("ScoreText"), "LEVEL:3");  // the score text stays as it was
    // The texts are read with no frame run in between, so the call itself has to update them. The
    // score text now changes from the level to a count.
    game.gc().GoToNextDepth();
    EXPECT_EQ(TextOf("DepthText"), "DEPTH 1/4");
    EXPECT_EQ(TextOf("ScoreText"), "1 / 2");
}

TEST(Records, ANewRecordPopsItsFlourishWithTheChimeAndAnOldOneDoesNot) {
    // The stored time of 1 ms is the least a record can hold, so no clear here beats it and the
    // deaths alone decide. This clear has none, which beats 5 but not 0.
    const struct {
        const char* name;
        LevelRecord stored;
        bool flourish;
    } cases[] = {
        {"a first clear", {}, true},
        {"fewer deaths than the record", {1, 5}, true},
        {"nothing beaten", {1, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame game(450, 800, [&c] {
            SavedProgress(5, 5)();
            // The first case stores nothing at all, so the level has no record keys, as before a
            // first clear.
            if (c.stored.Exists()) SaveManager::Instance().Record(5, c.stored);
        });
        StartPlay(game);
        game.gc().NextPhase(phase::CLEAR);
        game.Frames(1);
        const auto& flourish = SceneComponent<RecordFlourishBehaviour>("ClearBannerCanvas");
        EXPECT_EQ(game.trace().Of("record").size(), c.flourish ? 1u : 0u);
        // The delay in frames, less two: with the one already run this stops a frame short of the
        // moment, and the four after it pass it with some to spare.
        game.Frames(static_cast<int>(RecordFlourishBehaviour::_DELAY * 60) - 2);
        EXPECT_FALSE(flourish.IsShown()) << "before its time";
        game.Frames(4);
        EXPECT_EQ(flourish.IsShown(), c.flourish);
        EXPECT_EQ(game.trace().FrameOf("se", "id", SeList::ID_011) >= 0, c.flourish);
        if (c.flourish) {
            EXPECT_EQ(TextOf("ClearBannerCanvas/NewRecord/Text"), "NEW RECORD!");
        }
        // Leaves the clear for the entry phase; the flourish gets one frame there to disappear.
        game.gc().ToEntryPhase(0.0f, true);
        ASSERT_TRUE(game.RunUntilPhase(phase::ENTRY));
        game.Frames(1);
        EXPECT_FALSE(flourish.IsShown()) << "gone with the clear";
    }
}

TEST(Ending, OnlyTheLastLevelsClearOpensItBackOnStageSelectAndTheStarButtonReopensIt) {
    // Level 19 goes the same way as 20 and shows that an ordinary clear sets no flag and opens no
    // window.
    for (const int level : {19, 20}) {
        SCOPED_TRACE(level);
        const bool last = level == 20;
        TestGame game(450, 800, [level] {
            InTempStore();
            SavedProgress(level, level)();
            // The totals start above zero, so that the window is seen to show all plays: the 41
            // deaths stored here and the one below make 42.
            SettingsStore::Instance().SetInt(SaveManager::KEY_TOTAL_TIME_MS, 3723000);
            SettingsStore::Instance().SetInt(SaveManager::KEY_TOTAL_DEATHS, 41);
        });
        ASSERT_TRUE(game.RunUntilPhase(phase::STAGE_SELECT));
        // Having the last level unlocked is not enough for the button; the game must have been
        // finished.
        EXPECT_FALSE(Shown("EndingButton"));
        StartPlay(game);
        SceneComponent<PlayerBehaviour>("Player").IsDead(true);
        ASSERT_TRUE(game.RunUntilPhase(phase::CONTINUE, 120));  // both levels allow continues
        game.gc().IsContinuing(true);
        SceneObject("ContinueWindow").SetActive(false);
        ASSERT_TRUE(game.RunUntilPhase(phase::PLAY, 600));
        game.gc().NextPhase(phase::CLEAR);
        game.Frames(1);
        // The key may be absent after level 19, so it is read with 0 as the default.
        EXPECT_EQ(OnDisk().value("game_finished", 0), last ? 1 : 0) << "saved with the clear";
        EXPECT_FALSE(Shown("EndingWindow")) << "not during the clear";
        game.gc().ToEntryPhase(0.0f, true);
        ASSERT_TRUE(game.RunUntilPhase(phase::ENTRY));
        EXPECT_FALSE(Shown("EndingWindow")) << "not behind the wipe's black";
        ASSERT_TRUE(game.RunUntilPhase(phase::STAGE_SELECT, 2));
        EXPECT_EQ(Shown("EndingWindow"), last);
        EXPECT_EQ(Shown("EndingButton"), last);
        if (!last) continue;
        // Comparing with the current frame asks for the window in the very frame that stage select
        // arrives, with no frame of the bare screen before it.
        EXPECT_EQ(game.trace().FrameOf("window", "name", "ending"), Time::FrameCount());
        EXPECT_EQ(TextOf("EndingWindow/Panel/Message"), "You cleared all 20 levels!");
        // The play just finished added its own time to the stored total, so the expected text is
        // made from the total as it is now.
        EXPECT_EQ(TextOf("EndingWindow/Panel/TimePlayed/Value"), RecordText::TotalTimeText(SaveManager::Instance().TotalTimeMs()));
        EXPECT_EQ(TextOf("EndingWindow/Panel/Deaths/Value"), "42");
        EXPECT_EQ(game.trace().FrameOf("se", "id", SeList::ID_016), Time::FrameCount()) << "the fanfare";

        game.WaitForPanel();
        // The same tap starts a level in StartPlay, so staying in stage select shows that the
        // window holds it back.
        game.Tap(100, 400);  // the open screen lies under the window
        game.Frames(2);
        EXPECT_EQ(game.gc().Phase(), phase::STAGE_SELECT);
        // Emptied so that the sound found below must come from the click, and the window events
        // counted at the end start with this closing.
        game.trace().Clear();
        ASSERT_TRUE(game.Click("EndingWindow/OkButton"));
        EXPECT_FALSE(Shown("EndingWindow"));
        EXPECT_EQ(game.trace().Of("window").back()["open"], false);
        EXPECT_GE(game.trace().FrameOf("se", "id", SeList::ID_030), 0) << "the button sound";
        EXPECT_EQ(game.gc().Phase(), phase::STAGE_SELECT);

        // Opened from the button this time, with no clear before it: the finished flag keeps the
        // ending within reach.
        ASSERT_TRUE(game.Click("EndingButton"));
        EXPECT_TRUE(Shown("EndingWindow"));
        ASSERT_TRUE(game.Click("EndingWindow/OkButton"));
        EXPECT_FALSE(Shown("EndingWindow"));
        EXPECT_EQ(game.trace().Of("window").size(), 3u);  // closed, open, closed
    }
}
