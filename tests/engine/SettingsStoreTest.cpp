// The settings store: typed reads with defaults, atomic saves, unreadable files moved aside.

#include "engine/platform/SettingsStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

// Runs the settings store against real files in a temporary folder of its own for each test. Most
// tests open the shared instance on that folder, change values or the file behind its back, save,
// and then compare memory, disk and log. EngineContext::Reset stands in for a restart, so a
// reference from Instance() has to be fetched again after it. Failing saves are provoked by
// putting a folder where the settings file belongs. The last test uses separate store objects,
// because it needs several on one folder at once.
struct StoreFixture : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // The process id and the test's name keep test programs running side by side out of each
        // other's folders. The folder itself is not created here, so a test can begin without one.
        dir = fs::temp_directory_path() / ("depthrun-store-" + std::to_string(::getpid()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        EngineContext::Reset();  // a fresh store
    }
    void TearDown() override {
        EngineContext::Reset();  // a fresh store
        fs::remove_all(dir);
    }
    void WriteFile(const std::string& text) {
        fs::create_directories(dir);
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before the store looks at it.
        std::ofstream(dir / SettingsStore::kFileName) << text;
    }
};

}  // namespace

TEST_F(StoreFixture, ValuesSurviveASaveAndAReopen) {
    SettingsStore& store = SettingsStore::Instance();
    store.Open(dir);
    EXPECT_EQ(store.GetInt("current_level", 1), 1);
    EXPECT_EQ(store.GetString("when", "none"), "none");
    store.SetInt("current_level", 5);
    store.SetString("when", "2026/12/22 21:00:00");
    EXPECT_EQ(store.GetInt("current_level", 1), 5);  // before any save
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(fs::exists(dir / "settings.json.tmp"));

    EngineContext::Reset();  // a fresh process reads the file back
    SettingsStore& reopened = SettingsStore::Instance();
    reopened.Open(dir);
    EXPECT_EQ(reopened.GetInt("current_level", 1), 5);
    EXPECT_EQ(reopened.GetString("when"), "2026/12/22 21:00:00");
}

TEST_F(StoreFixture, AValueOfAnotherTypeReadsAsTheDefault) {
    // Each key would give a plausible wrong number if it were converted: 2.5 cut to 2, true read
    // as 1, and 99999999999 squeezed into 32 bits as 1215752191. Only d is an integer that fits.
    WriteFile(R"({"a": "text", "b": 2.5, "c": 99999999999, "d": 7, "e": true, "f": 18446744073709551615})");
    SettingsStore& store = SettingsStore::Instance();
    store.Open(dir);
    EXPECT_EQ(store.GetInt("a", -1), -1);
    EXPECT_EQ(store.GetInt("b", -1), -1);
    EXPECT_EQ(store.GetInt("c", -1), -1);
    EXPECT_EQ(store.GetInt("d", -1), 7);
    EXPECT_EQ(store.GetInt("e", -1), -1);
    // The default is 5 here because the wrapped value would be -1, which a default of -1 could not
    // tell apart.
    EXPECT_EQ(store.GetInt("f", 5), 5);  // beyond int64: not wrapped to -1
    EXPECT_EQ(store.GetString("d", "x"), "x");
}

TEST_F(StoreFixture, AnUnreadableFileIsMovedAsideAndPlayStartsFromDefaults) {
    // Three kinds of damage: JSON cut short, valid JSON that is not an object, and bytes that are
    // no JSON. The store is not reset between rounds, so reading level 1 also shows that the 2 set
    // in the round before is dropped by Open.
    for (const char* bad : {"{\"current_level\": 4", "[1, 2]", "\xff\xfe garbage"}) {
        WriteFile(bad);
        LogCapture log;
        SettingsStore& store = SettingsStore::Instance();
        store.Open(dir);
        EXPECT_EQ(store.GetInt("current_level", 1), 1) << bad;
        EXPECT_EQ(log.CountAtLeast(LogSeverity::Error), 1) << bad;
        EXPECT_FALSE(fs::exists(dir / "settings.json"));
        // Kept, not deleted: the first aside file holds the damaged text.
        std::ifstream aside(dir / "settings.json.unreadable");
        // The extra parentheses around the first argument matter: without them the line declares a
        // function instead of a string.
        std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
        EXPECT_FALSE(kept.empty());
        store.SetInt("current_level", 2);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_TRUE(fs::exists(dir / "settings.json.unreadable.2"));  // a second damaged file does not overwrite the first
}

TEST_F(StoreFixture, WithoutAFolderTheStoreLivesInMemory) {
    SettingsStore& store = SettingsStore::Instance();
    store.Open("");
    store.SetInt("x", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.GetInt("x"), 1);
}

TEST_F(StoreFixture, ASaveThatCannotWriteReportsIt) {
    SettingsStore& store = SettingsStore::Instance();
    LogCapture log;
    store.Open(dir);
    // Made after Open, so the store starts without a file and it is the save that meets the
    // obstacle. The x inside keeps the folder from being empty, so a plain remove does not clear
    // it either.
    fs::create_directories(dir / "settings.json" / "x");  // a folder where the store should go
    store.SetInt("x", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_GE(log.CountAtLeast(LogSeverity::Error), 1);
}

TEST_F(StoreFixture, TheAfterSaveHookSeesTheNewFileAndOnlyAfterASaveThatWorked) {
    SettingsStore& store = SettingsStore::Instance();
    store.Open(dir);
    std::vector<std::string> seen;  // the file's content each time the hook runs
    // The hook stays set in the shared store and holds references to locals, so nothing may save
    // successfully through this store after the test's body ends.
    store.SetAfterSave([&] {
        std::ifstream in(dir / SettingsStore::kFileName);
        seen.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    store.SetInt("x", 1);
    ASSERT_TRUE(store.Save());
    ASSERT_EQ(seen.size(), 1u);
    // The hook read the file while Save was still running, so equal text means the finished file
    // was already in place when it was called.
    EXPECT_EQ(seen[0], store.ToText());

    // The file has to go first, as a folder cannot be created under a name that a file holds.
    fs::remove(dir / "settings.json");
    fs::create_directories(dir / "settings.json" / "x");
    LogCapture log;
    store.SetInt("x", 2);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(seen.size(), 1u);
    fs::remove_all(dir / "settings.json");

    store.Open("");  // in memory only: nothing to hand on
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(StoreFixture, OnlyWritesThatChangeSomethingLeaveUnsavedChanges) {
    SettingsStore& store = SettingsStore::Instance();
    store.Open(dir);
    EXPECT_FALSE(store.HasUnsavedChanges());
    store.SetInt("level", 2);
    store.SetString("name", "a");
    EXPECT_TRUE(store.HasUnsavedChanges());
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());

    store.SetInt("level", 2);       // the same values again
    store.SetString("name", "a");
    store.DeleteKey("missing");
    EXPECT_FALSE(store.HasUnsavedChanges());

    struct Case { const char* what; std::function<void()> write; };
    // The cases build on each other: level goes from 2 to 3, then to the string "3", which counts
    // as a change because the type differs. Setting the new key to 0 counts too, although 0 is a
    // common default.
    const Case cases[] = {
        {"another integer", [&] { store.SetInt("level", 3); }},
        {"a string where an integer was", [&] { store.SetString("level", "3"); }},
        {"a new key", [&] { store.SetInt("new", 0); }},
        {"a key removed", [&] { store.DeleteKey("name"); }},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left unsaved; without it every case after the first would
        // pass whatever its write did.
        ASSERT_TRUE(store.Save());
        c.write();
        EXPECT_TRUE(store.HasUnsavedChanges()) << c.what;
    }
    // The removal of "name" is still unsaved at this point, and opening again discards it along
    // with the mark.
    store.Open(dir);  // what was read back is not a change
    EXPECT_FALSE(store.HasUnsavedChanges());
}

TEST_F(StoreFixture, ASaveMergesTheFilesProgressByTheRules) {
    using Merge = SettingsStore::Merge;
    struct Case {
        const char* what;
        const char* mine;  // this store's content
        const char* file;  // what another writer left in the file meanwhile
        const char* saved;
    };
    const Case cases[] = {
        {"upward: the file's higher level stays", R"({"up":3})", R"({"up":11})", R"({"up":11})"},
        {"upward: a higher own level is written", R"({"up":12})", R"({"up":11})", R"({"up":12})"},
        {"downward: the file's better time stays", R"({"best_7":900})", R"({"best_7":500})", R"({"best_7":500})"},
        {"downward: a better own time is written", R"({"best_7":400})", R"({"best_7":500})", R"({"best_7":400})"},
        {"a key only in the file is taken", R"({})", R"({"up":4,"best_2":7})", R"({"best_2":7,"up":4})"},
        {"a file's value out of its range is not", R"({"up":2})", R"({"up":2147483647,"best_2":0})", R"({"up":2})"},
        {"a file's value that is no integer is not", R"({"up":2})", R"({"up":"9","best_2":1.5})", R"({"up":2})"},
        {"an own value that is no integer yields", R"({"up":"x"})", R"({"up":5})", R"({"up":5})"},
        {"the rest: the last writer wins", R"({"level":2,"points":10})", R"({"level":9,"other":1})",
         R"({"level":2,"points":10})"},
        {"a damaged file merges nothing", R"({"up":2})", R"({"up":9)", R"({"up":2})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EngineContext::Reset();
        SettingsStore& store = SettingsStore::Instance();
        // The numbers are the range a file's value must lie in to be merged: with 1 to 20, an "up"
        // of 2147483647 is ignored and the own 2 stays. Keys without a rule, such as "points" and
        // "other", behave like "level": the own value is written and a key found only in the file
        // is dropped.
        store.SetMergeRule("up", Merge::Max, 1, 20);
        store.SetMergeRule("best_*", Merge::Min, 1, 1000);
        store.SetMergeRule("level", Merge::LastWins);
        store.Open(dir);
        // Replaces whatever Open read from the previous case's file. The other writer's text must
        // come after Open, or it would be loaded instead of met by the save.
        ASSERT_TRUE(store.LoadFromText(c.mine));
        WriteFile(c.file);
        ASSERT_TRUE(store.Save());
        // Memory is compared as well as the file, since a save also brings the merged values into
        // the open store.
        EXPECT_EQ(store.ToText(), std::string(c.saved) + "\n");
        std::ifstream in(dir / SettingsStore::kFileName);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                  std::string(c.saved) + "\n");
    }
}

// A save does not read back the file it wrote itself, but whatever another writer did to it
// since is merged by the next save of the same open store.
TEST_F(StoreFixture, ASaveAfterASaveStillMergesWhatAnotherWriterLeft) {
    const fs::path file = dir / SettingsStore::kFileName;
    struct Case {
        const char* what;
        std::function<void()> meddle;
        const char* saved;
    };
    const Case cases[] = {
        {"another copy replaced the file, the same size", [&] {
             // {"up":9} and a newline has the same 9 bytes as the saved {"up":3}, so the size
             // gives nothing away; the rename puts a different file under the name.
             std::ofstream(dir / "other.tmp") << R"({"up":9})" << "\n";
             fs::rename(dir / "other.tmp", file);
         }, R"({"up":9})"},
        {"the file rewritten in place, longer", [&] { std::ofstream(file) << R"({"up":12,"x":1})"; }, R"({"up":12})"},
        {"the file rewritten in place, the same size", [&] {
             ::usleep(20000);  // the file system's clock: the rewrite comes later than the save
             // Written in place with the same length, the file keeps its identity and its size, so
             // apart from the content only its times tell that it changed.
             std::ofstream(file) << R"({"up":8})" << "\n";
         }, R"({"up":8})"},
        {"the file removed", [&] { fs::remove(file); }, R"({"up":3})"},
        {"nothing changed", [] {}, R"({"up":3})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EngineContext::Reset();
        fs::remove_all(dir);
        SettingsStore& store = SettingsStore::Instance();
        store.SetMergeRule("up", SettingsStore::Merge::Max, 1, 20);
        store.Open(dir);
        store.SetInt("up", 3);
        ASSERT_TRUE(store.Save());
        c.meddle();
        // Two writes that cancel out: the store's own content is {"up":3} again, so any other
        // value in the expected text came from the file.
        store.SetInt("other", 1);
        store.DeleteKey("other");
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(store.ToText(), std::string(c.saved) + "\n");
    }
}

TEST_F(StoreFixture, AFailedSaveIsTriedAgainAfterASecondAndSaidOnceUntilItLands) {
    SettingsStore& store = SettingsStore::Instance();
    store.Open(dir);
    fs::create_directories(dir / "settings.json" / "x");  // a folder where the store should go
    LogCapture log;
    store.SetInt("x", 1);
    // The time in seconds is handed in by the caller, so the test steps through the waits without
    // sleeping.
    store.AutoSave(10.0);
    EXPECT_EQ(store.State(), SettingsStore::Keeping::Failing);
    store.SetInt("x", 2);
    store.AutoSave(10.5);  // a change, but too soon after the failure: not tried
    store.AutoSave(11.0);  // tried, fails the same way: not said again
    EXPECT_EQ(log.CountAtLeast(LogSeverity::Error), 1);
    fs::remove_all(dir / "settings.json");
    // The obstacle is gone, yet nothing is written: the second counts from the latest attempt at
    // 11.0, not from the first failure at 10.0, so the next try is due at 12.0.
    store.AutoSave(11.9);
    EXPECT_TRUE(store.HasUnsavedChanges());
    store.AutoSave(12.0);
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(store.State(), SettingsStore::Keeping::Saved);
    EXPECT_EQ(log.CountAtLeast(LogSeverity::Error), 1);
}

TEST_F(StoreFixture, ASecondStoreOnTheFolderReadsItButNeverWritesIt) {
    WriteFile(R"({"unlocked_level":7})");
    SettingsStore first;
    first.Open(dir);
    ASSERT_EQ(first.State(), SettingsStore::Keeping::Saved);
    SettingsStore second;
    LogCapture log;
    second.Open(dir);
    EXPECT_EQ(second.State(), SettingsStore::Keeping::OtherCopy);
    EXPECT_EQ(second.GetInt("unlocked_level"), 7);
    EXPECT_EQ(log.CountAtLeast(LogSeverity::Warning), 1);
    // The change is accepted in memory, but neither Save nor AutoSave may carry it to the file.
    second.SetInt("unlocked_level", 1);
    EXPECT_FALSE(second.Save());
    second.AutoSave(100.0);
    std::ifstream in(dir / SettingsStore::kFileName);
    // The file was written without a final newline, which a save adds, so even a save of unchanged
    // values would show here.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), R"({"unlocked_level":7})");
    // An empty path gives up the folder. The second store is still open on it, and that does not
    // stop the third from becoming the writer.
    first.Open("");  // the first lets go: a new store is the writer
    SettingsStore third;
    third.Open(dir);
    EXPECT_EQ(third.State(), SettingsStore::Keeping::Saved);
}
