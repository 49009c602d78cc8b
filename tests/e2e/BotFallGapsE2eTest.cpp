// The bot that misses jumps (--autoplay-fall-gaps) on the real executable: it knows the safe
// route but drops into every gap of it once per piece visit, climbs out and goes on. Only the
// wrong side may kill, so from an empty data folder it clears every level in order without a
// single death, and it has stood inside every gap of every safe route it passed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/stage/StagePiece.h"
#include "game/stage/StageRoute.h"
#include "tests/e2e/E2eRun.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

using e2e::Quote;
using e2e::ReadFile;
using e2e::RunResult;

namespace {

constexpr int kLevels = 20;
constexpr const char* kFellPrefix = "bot: fell into the gap at column ";

using Key = std::pair<int, int>;  // (level, depth), or (category, number) of a piece

struct BotFallGaps : e2e::ScratchTest {
    BotFallGaps() : ScratchTest("fallgaps") {}

    RunResult Run(const std::string& args) {
        const fs::path trace = dir / "trace.jsonl";
        const std::string cmd = Quote(DEPTHRUN_BINARY) + " --headless --autoplay-fall-gaps --seed 1" +
                                " --ads init=0.1,fill=1,load=0.2,length=0.5 --data-dir " + Quote((dir / "data").string()) +
                                " --trace " + Quote(trace.string()) + " " + args;
        return e2e::Run(cmd, trace, dir / "err.txt");
    }
};

// Every stage piece of a resource folder, by (category, number).
std::map<Key, StagePiece> Pieces(const fs::path& resources) {
    std::map<Key, StagePiece> pieces;
    for (const auto& file : fs::directory_iterator(resources / "Stages")) {
        std::string error;
        auto piece = StagePiece::Parse(ReadFile(file.path()), error);
        EXPECT_TRUE(piece) << file.path() << ": " << error;
        if (piece) pieces.emplace(Key{piece->category(), piece->number()}, std::move(*piece));
    }
    return pieces;
}

// The piece of each (level, depth) from the depth table; depth 0 is the level's start piece.
std::map<Key, Key> DepthPieces(const fs::path& resources) {
    std::map<Key, Key> pieces;
    const Json table = Json::parse(ReadFile(resources / "Masters" / "stage_data.json"));
    for (const Json& line : table["ary"]) {
        pieces[{line["level"].get<int>(), line["depth"].get<int>()}] = {line["category"].get<int>(), line["number"].get<int>()};
    }
    for (int level = 1; level <= kLevels; ++level) pieces[{level, 0}] = {0, level};
    return pieces;
}

// The gaps of a piece's safe route: the first column of each gap that the route jumps across.
std::set<int> GapsOnTheSafeRoute(const StagePiece& piece) {
    std::set<int> gaps;
    int col = 0;
    int row = 0;
    if (piece.route().empty() || !StageRoute::FirstLanding(piece, col, row)) return gaps;
    const int side = piece.route().front();
    for (StageMove m = StageRoute::Next(piece, col, row, side); m.kind != StageMove::Commit && m.kind != StageMove::Stuck;
         m = StageRoute::Next(piece, col, row, side)) {
        if (m.kind == StageMove::JumpAcross) gaps.insert(col + side);
        col = m.col;
        row = m.row;
    }
    return gaps;
}

}  // namespace

TEST_F(BotFallGaps, ClearsEveryLevelWithoutADeathAfterFallingIntoEveryGapOfTheSafeRoute) {
    const RunResult run = Run("--max-seconds 2500");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const std::string& line : run.Logged("error")) ADD_FAILURE() << line;

    // Up to the clear of the last level: the levels cleared, the deaths, and the gaps the bot
    // stood in on each (level, depth).
    int level = 0;
    int depth = 0;
    int cleared = 0;
    std::map<Key, std::set<int>> fell;
    std::vector<std::string> deaths;
    for (const Json& e : run.trace) {
        if (e["ev"] == "level") level = e["level"].get<int>();
        if (e["ev"] == "depth") depth = e["depth"].get<int>();
        if (e["ev"] == "dead") {
            deaths.push_back("level " + std::to_string(level) + " depth " + std::to_string(depth) + " at " + e["t"].dump() + " s");
        }
        const std::string text = e["ev"] == "log" ? e["text"].get<std::string>() : "";
        if (text.rfind(kFellPrefix, 0) == 0) fell[{level, depth}].insert(std::stoi(text.substr(std::string(kFellPrefix).size())));
        if (e["ev"] == "analytics" && e["name"] == "gameClear") {
            EXPECT_EQ(e["params"]["level"].get<int>(), cleared + 1) << "levels are cleared in order";
            cleared = e["params"]["level"].get<int>();
            if (cleared == kLevels) break;
        }
    }
    std::string first;
    for (std::size_t i = 0; i < deaths.size() && i < 5; ++i) first += "\n  " + deaths[i];
    EXPECT_TRUE(deaths.empty()) << deaths.size() << " deaths on the way, the first:" << first;
    ASSERT_EQ(cleared, kLevels) << "levels cleared within the run";

    // Every gap of every safe route passed, on every depth of every level.
    const fs::path resources = DEPTHRUN_RESOURCE_DIR;
    const auto pieces = Pieces(resources);
    int gaps = 0;
    for (const auto& [at, which] : DepthPieces(resources)) {
        const auto piece = pieces.find(which);
        ASSERT_NE(piece, pieces.end()) << "level " << at.first << " depth " << at.second;
        for (int col : GapsOnTheSafeRoute(piece->second)) {
            ++gaps;
            EXPECT_TRUE(fell[at].count(col))
                << "level " << at.first << " depth " << at.second << ": never stood in the gap at column " << col;
        }
    }
    EXPECT_GT(gaps, 20) << "the safe routes have gaps to fall into";
}

TEST_F(BotFallGaps, DropsIntoShallowPitsOfOneAndTwoColumnsAndClimbsOutOfBoth) {
    // Level 3's start piece made into two shallow pits on the way to the left, each with its
    // floor one block below the ground beside it: one column (the stops of a run from the start
    // point all miss it, so the bot hops in) and two columns (it walks in).
    const fs::path resources = dir / "resources";
    fs::copy(DEPTHRUN_RESOURCE_DIR, resources, fs::copy_options::recursive);
    const std::vector<std::string> grid = {
        "#................#", "#................#", "#................#", "#................#",
        "#................#", "#................#", "#................#", "#........S.......#",
        "#..#..#.####.##..#",
    };
    std::string text;
    std::ifstream original(resources / "Stages" / "start_03.stage");
    for (std::string line; std::getline(original, line) && line != "grid";) {
        if (line.rfind("route", 0) != 0) text += line + "\n";  // its piece line, look and the like
    }
    text += "route L\ngrid\n";
    for (const std::string& row : grid) text += row + "\n";
    for (int row = 0; row < 15; ++row) text += row == 1 ? "#cc#########.##..#\n" : "#..#########.##..#\n";
    text += "#..#########^##^^#\n#dd###############\n#..###############\n";
    for (int row = 0; row < 3; ++row) text += "##################\n";
    std::ofstream(resources / "Stages" / "start_03.stage") << text;

    // Where the finger lifts depends on how the frames hold the physics steps: one or none a
    // frame, one or two, or one at most with many frames of none (up to 49 in 50 at 1000 Hz).
    for (const char* fps : {"60", "30", "144", "240", "1000"}) {
        SCOPED_TRACE(std::string(fps) + " frames per second");
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        std::ofstream(dir / "data" / "settings.json") << R"({"current_level": 3, "unlocked_level": 3, "is_showed_help": 1, "is_showed_help2": 1})";
        const RunResult run = Run("--fps " + std::string(fps) + " --max-seconds 30 --resources " + Quote(resources.string()));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // On the start piece, until the door at its end: in both pits, and no death.
        std::vector<std::string> fell;
        bool through = false;
        for (const Json& e : run.trace) {
            if (e["ev"] == "depth" && e["depth"] == 1) {
                through = true;
                break;
            }
            EXPECT_NE(e["ev"], "dead") << e.dump();
            if (e["ev"] == "log" && e["text"].get<std::string>().rfind(kFellPrefix, 0) == 0) fell.push_back(e["text"]);
        }
        EXPECT_TRUE(through) << "out of the pits and through the door";
        EXPECT_EQ(fell, (std::vector<std::string>{std::string(kFellPrefix) + "7", std::string(kFellPrefix) + "5"}));
    }
}
