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

struct StoreFixture : ::testing::Test {
    fs::path dir;
    void SetUp() override {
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
    WriteFile(R"({"a": "text", "b": 2.5, "c": 99999999999, "d": 7, "e": true, "f": 18446744073709551615})");
    SettingsStore& store = SettingsStore::Instance();
    store.Open(dir);
    EXPECT_EQ(store.GetInt("a", -1), -1);
    EXPECT_EQ(store.GetInt("b", -1), -1);
    EXPECT_EQ(store.GetInt("c", -1), -1);
    EXPECT_EQ(store.GetInt("d", -1), 7);
    EXPECT_EQ(store.GetInt("e", -1), -1);
    EXPECT_EQ(store.GetInt("f", 5), 5);  // beyond int64: not wrapped to -1
    EXPECT_EQ(store.GetString("d", "x"), "x");
}

TEST_F(StoreFixture, AnUnreadableFileIsMovedAsideAndPlayStartsFromDefaults) {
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
    fs::create_directories(dir / "settings.json" / "x");  // a folder where the store should go
    store.SetInt("x", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_GE(log.CountAtLeast(LogSeverity::Error), 1);
}

TEST_F(StoreFixture, TheAfterSaveHookSeesTheNewFileAndOnlyAfterASaveThatWorked) {
    SettingsStore& store = SettingsStore::Instance();
    store.Open(dir);
    std::vector<std::string> seen;  // the file's content each time the hook runs
    store.SetAfterSave([&] {
        std::ifstream in(dir / SettingsStore::kFileName);
        seen.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    store.SetInt("x", 1);
    ASSERT_TRUE(store.Save());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], store.ToText());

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
    const Case cases[] = {
        {"another integer", [&] { store.SetInt("level", 3); }},
        {"a string where an integer was", [&] { store.SetString("level", "3"); }},
        {"a new key", [&] { store.SetInt("new", 0); }},
        {"a key removed", [&] { store.DeleteKey("name"); }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(store.Save());
        c.write();
        EXPECT_TRUE(store.HasUnsavedChanges()) << c.what;
    }
    store.Open(dir);  // what was read back is not a change
    EXPECT_FALSE(store.HasUnsavedChanges());
}
