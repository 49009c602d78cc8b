// The master tables and the stage manager, on small tables written by each test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/stage/MasterDataError.h"
#include "game/stage/StageDataMaster.h"
#include "game/stage/StageInfoMaster.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageTablesCheck.h"
#include "tests/support/TestGame.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a private directory of tables: a test writes its JSON with Write, then reads it
// through the stage manager or the start-up check. The services are process-wide, so they are
// reset before and after each test, or one test's tables would reach the next.
struct TablesFixture : ::testing::Test {
    fs::path root;
    void SetUp() override {
        ResetAllServices();
        // The process id and the test's name keep test processes running side by side out of each
        // other's tables.
        root = fs::temp_directory_path() / ("depthrun-tables-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A directory left by a run that broke off could still hold a table that this test means
        // to be absent.
        fs::remove_all(root);
        fs::create_directories(root / "Masters");
        Resources::SetRoot(root);
    }
    void TearDown() override {
        ResetAllServices();
        fs::remove_all(root);
    }
    // Replaces one table and makes the next lookup read it. The temporary stream closes at the end
    // of its statement, so the text is on disk before the caches are dropped. Both masters are
    // unloaded whichever table changed.
    void Write(const char* name, const std::string& text) {
        std::ofstream(root / "Masters" / (std::string(name) + ".json")) << text;
        Resources::SetRoot(root);  // forgets cached texts
        StageInfoMaster::Unload();
        StageDataMaster::Unload();
    }
    // The message of the start-up check, or "" when it passes.
    std::string CheckMessage() {
        // Only MasterDataError becomes a message; another exception type escapes and fails the
        // test.
        try {
            StageTablesCheck::Run();
        } catch (const MasterDataError& e) {
            return e.what();
        }
        return "";
    }
};

// The lines are out of key order on purpose of no test's sequence: lookups go by key. Level 1 has
// no "max_continue", while level 3 states 0.
const char* kInfo = R"({"ary": [
  {"key": 2, "level": 2, "max_depth": 1, "number": 2, "max_continue": 3, "comment": "second"},
  {"key": 1, "level": 1, "max_depth": 2, "number": 1},
  {"key": 3, "level": 3, "max_depth": 1, "number": 3, "max_continue": 0}
]})";

// A key is level * 10000 + depth, so 10002 is level 1, depth 2. Category 100 is the end piece,
// which the check wants at each level's max_depth and not before.
const char* kData = R"({"ary": [
  {"key": 10001, "level": 1, "depth": 1, "category": 2, "number": 3},
  {"key": 10002, "level": 1, "depth": 2, "category": 100, "number": 1},
  {"key": 20001, "level": 2, "depth": 1, "category": 100, "number": 2},
  {"key": 30001, "level": 3, "depth": 1, "category": 100, "number": 1}
]})";

}  // namespace

TEST_F(TablesFixture, LevelsContinuesAndStartPointsComeFromTheTables) {
    Write("stage_info", kInfo);
    Write("stage_data", kData);
    const StageManager& stage = StageManager::Instance();
    EXPECT_EQ(stage.GetMaxLevel(), 3);
    EXPECT_EQ(stage.GetMaxContinue(2), 3);
    EXPECT_EQ(stage.GetMaxContinue(1), 0);  // "max_continue" absent
    // At depth 0 the column comes from the level: x = 18 + 27 * (level - 1), so level 4 gives 99
    // although the table has no level 4.
    EXPECT_EQ(stage.GetStartPos(1, 0), Vec2(18, -89));
    EXPECT_EQ(stage.GetStartPos(4, 0), Vec2(99, -89));
    // From depth 1 on the line decides: key 10001 has number 3, and 18 + 27 * 2 = 72.
    EXPECT_EQ(stage.GetStartPos(1, 1), Vec2(72, -305));
    EXPECT_EQ(stage.GetStartPos(1, 2), Vec2(18, -25));
    // Only the key ties a depth to its level: the same piece starts at the same point.
    EXPECT_EQ(stage.GetStartPos(3, 1), stage.GetStartPos(1, 2));
    EXPECT_EQ(CheckMessage(), "");
}

TEST_F(TablesFixture, TheStartOfALevelNeedsNoDepthTable) {
    Write("stage_info", kInfo);  // no stage_data at all
    for (int level = 1; level <= 3; ++level) {
        EXPECT_EQ(StageManager::Instance().GetStartPos(level, 0), Vec2(18.0f + 27.0f * (level - 1), -89.0f));
    }
}

TEST_F(TablesFixture, FaultyTablesStopWithOneMessageNamingFileAndKey) {
    // A null data leaves stage_data unwritten; message is only the beginning of the expected text.
    struct Case {
        const char* what;
        const char* info;
        const char* data;
        const char* message;
    };
    const Case cases[] = {
        {"missing file", kInfo, nullptr, "Masters/stage_data: the file is missing"},
        {"invalid JSON", "{\"ary\": [", kData, "Masters/stage_info: not valid JSON"},
        {"no array", R"({"lines": []})", kData, "Masters/stage_info: member \"ary\" is missing"},
        {"duplicate key", R"({"ary": [{"key": 1, "max_depth": 2}, {"key": 1, "max_depth": 1}]})", kData,
         "Masters/stage_info: key 1 appears on more than one line"},
        {"gap in levels", R"({"ary": [{"key": 1, "max_depth": 2}, {"key": 3, "max_depth": 1}]})", kData,
         "Masters/stage_info: key 3: level keys must run from 1 to 2"},
        {"reachable depth without line", R"({"ary": [{"key": 1, "max_depth": 3}]})",
         R"({"ary": [{"key": 10001, "category": 1, "number": 1}, {"key": 10002, "category": 3, "number": 2}]})",
         "Masters/stage_data: key 10003: missing"},
        {"unknown category", R"({"ary": [{"key": 1, "max_depth": 1}]})",
         R"({"ary": [{"key": 10001, "category": 7, "number": 1}]})", "Masters/stage_data: key 10001: unknown category 7"},
        {"end piece too early", R"({"ary": [{"key": 1, "max_depth": 2}]})",
         R"({"ary": [{"key": 10001, "category": 100, "number": 1}, {"key": 10002, "category": 100, "number": 1}]})",
         "Masters/stage_data: key 10001: an end piece"},
        {"no end piece", R"({"ary": [{"key": 1, "max_depth": 1}]})",
         R"({"ary": [{"key": 10001, "category": 1, "number": 1}]})", "Masters/stage_data: key 10001: the last depth"},
        {"text member", R"({"ary": [{"key": 1, "max_depth": "two"}]})", kData,
         "Masters/stage_info: line 1 (key 1): member \"max_depth\" is not a 32-bit integer"},
        {"no levels", R"({"ary": []})", kData, "Masters/stage_info: the table has no levels"},
        {"huge number", R"({"ary": [{"key": 1, "max_depth": 18446744073709551615}]})", kData,
         "Masters/stage_info: line 1 (key 1): member \"max_depth\" is not a 32-bit integer"},
    };
    for (const Case& c : cases) {
        // Without this, a case with null data would find the table of the case before it.
        fs::remove(root / "Masters" / "stage_data.json");
        Resources::SetRoot(root);
        Write("stage_info", c.info);
        if (c.data) Write("stage_data", c.data);
        const std::string message = CheckMessage();
        // rfind from position 0 can match only at the start, so this is a prefix test. An empty
        // message, meaning the check passed, gives npos and fails too.
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.what << ": " << message;
    }
}

TEST_F(TablesFixture, AskingForALineThatIsNotThereIsLoggedNotUndefined) {
    Write("stage_info", kInfo);
    Write("stage_data", kData);
    LogCapture log;
    EXPECT_EQ(StageManager::Instance().GetMaxContinue(9), 0);
    // Key 20005 has no line, so the answer falls back to level 2's start: 18 + 27 = 45.
    EXPECT_EQ(StageManager::Instance().GetStartPos(2, 5), Vec2(45, -89));
    // One error for each of the two lookups.
    EXPECT_EQ(log.CountAtLeast(LogSeverity::Error), 2);
}

TEST_F(TablesFixture, LevelsAtTheEndsOfTheIntRangeGiveAStartAndNoOverflow) {
    // Their columns and stage keys leave 32 bits (the sanitizer build reports an overflow).
    Write("stage_info", kInfo);
    Write("stage_data", kData);
    struct Case {
        int level, depth;
        float x;
    };
    // The cast comes before the subtraction because INT_MIN - 1 would itself overflow in int.
    const Case cases[] = {
        {INT_MIN, 0, 18.0f + 27.0f * (static_cast<float>(INT_MIN) - 1.0f)},
        {INT_MAX, 0, 18.0f + 27.0f * (static_cast<float>(INT_MAX) - 1.0f)},
        {INT_MIN, 1, 18.0f + 27.0f * (static_cast<float>(INT_MIN) - 1.0f)},  // no line: the level's start
        {INT_MAX, INT_MAX, 18.0f + 27.0f * (static_cast<float>(INT_MAX) - 1.0f)},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the count to a single lookup.
        LogCapture log;
        EXPECT_EQ(StageManager::Instance().GetStartPos(c.level, c.depth), Vec2(c.x, -89)) << c.level << " " << c.depth;
        // Depth 0 needs no line and logs nothing; any other depth here misses its line and logs
        // one error.
        EXPECT_EQ(log.CountAtLeast(LogSeverity::Error), c.depth == 0 ? 0 : 1) << c.level << " " << c.depth;
    }
}

// Not on the fixture: it sets no temporary root and writes no tables.
TEST(ShippedTables, PassTheCheckAndGrowFromTwoToTwentyFiveDepths) {
    ResetAllServices();
    ASSERT_NO_THROW(StageTablesCheck::Run());
    const auto& levels = StageInfoMaster::Dic();
    // The check has already made the keys run from 1 without gaps, so 20 or more levels guarantee
    // that at(1) and at(20) below find their lines.
    ASSERT_GE(levels.size(), 20u);
    EXPECT_LE(levels.at(1).max_depth, 3);
    EXPECT_GE(levels.at(20).max_depth, 25);
    for (const auto& [level, line] : levels) {
        if (level <= 2) {
            EXPECT_EQ(line.max_continue, 0) << level;
        } else {
            EXPECT_GE(line.max_continue, 1) << level;
            EXPECT_LE(line.max_continue, 3) << level;
        }
    }
}
