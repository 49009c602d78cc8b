// The bots play the same at any frame rate: each of them, headless at 60, 144, 240 and 1000
// frames a second, clears level after level in order from an empty data folder, and only the
// wrong side kills (the bots that know the route never die; the learner at most once on a
// look). A person's hold to the safe side passes at every rate too, so what the bots do at a
// rate is theirs, not the game's.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e/E2eRun.h"
#include "tests/e2e/StageTables.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

using e2e::Quote;
using e2e::RunResult;

namespace {

// Enough game time for the early levels and their first jumps and gaps (about 8 levels), a
// couple of seconds of wall time at 1000 frames a second.
constexpr double kGameSeconds = 200.0;
constexpr int kLeastLevels = 6;
constexpr const char* kFellPrefix = "bot: fell into the gap at column ";
constexpr const char* kHelpSeen = R"({"is_showed_help": 1, "is_showed_help2": 1})";

enum class Bot { Route, Learn, FallGaps };

struct Case {
    Bot bot;
    int fps;
};

const char* OptionOf(Bot bot) {
    switch (bot) {
        case Bot::Route: return "--autoplay";
        case Bot::Learn: return "--autoplay-learn";
        case Bot::FallGaps: return "--autoplay-fall-gaps";
    }
    return "";
}

std::string NameOf(const ::testing::TestParamInfo<Case>& info) {
    const char* names[] = {"Route", "Learn", "FallGaps"};
    return std::string(names[static_cast<int>(info.param.bot)]) + "At" + std::to_string(info.param.fps);
}

void PrintTo(const Case& c, std::ostream* out) { *out << OptionOf(c.bot) << " --fps " << c.fps; }

struct PersonFrameRates : e2e::ScratchTest {
    PersonFrameRates() : ScratchTest("botfps") {}

    // A headless run at `fps` from the data folder, with the help already seen.
    RunResult Run(int fps, const std::string& args) {
        std::ofstream(dir / "data" / "settings.json") << kHelpSeen;
        const fs::path trace = dir / "trace.jsonl";
        const std::string cmd = Quote(DEPTHRUN_BINARY) + " --headless --fps " + std::to_string(fps) +
                                " --seed 3 --ads init=0.1,fill=1,load=0.2,length=0.5 --data-dir " +
                                Quote((dir / "data").string()) + " --trace " + Quote(trace.string()) + " " + args;
        return e2e::Run(cmd, trace, dir / "err.txt");
    }
};

// What a run showed up to the clear of the last level: the levels cleared in order and the
// deaths on each look.
struct Progress {
    int cleared = 0;
    std::map<std::string, int> deathsOnLook;
    std::vector<std::string> deaths;  // where each happened, for messages
};

Progress ProgressOf(const RunResult& run) {
    const auto looks = e2e::ChoiceLooks(DEPTHRUN_RESOURCE_DIR);
    const auto pieces = e2e::DepthPieces(DEPTHRUN_RESOURCE_DIR);
    Progress progress;
    int level = 0;
    int depth = 0;
    for (const Json& e : run.trace) {
        if (e["ev"] == "level") level = e["level"].get<int>();
        if (e["ev"] == "depth") depth = e["depth"].get<int>();
        if (e["ev"] == "analytics" && e["name"] == "gameClear") {
            EXPECT_EQ(e["params"]["level"].get<int>(), progress.cleared + 1) << "levels are cleared in order";
            progress.cleared = e["params"]["level"].get<int>();
            if (progress.cleared == e2e::kLevels) break;
        }
        if (e["ev"] != "dead") continue;
        const std::string where = "level " + std::to_string(level) + " depth " + std::to_string(depth);
        progress.deaths.push_back(where + " at " + e["t"].dump() + " s");
        const auto piece = pieces.find({level, depth});
        const auto look = piece == pieces.end() ? looks.end() : looks.find(piece->second);
        ++progress.deathsOnLook[look == looks.end() ? "(no choice at " + where + ")" : look->second];
    }
    return progress;
}

std::string Listed(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size() && i < 5; ++i) out += "\n  " + lines[i];
    return out;
}

struct BotFrameRates : PersonFrameRates, ::testing::WithParamInterface<Case> {};

}  // namespace

TEST_P(BotFrameRates, ClearsLevelsInOrderAndOnlyTheWrongSideKills) {
    const Case c = GetParam();
    const RunResult run = Run(c.fps, std::string(OptionOf(c.bot)) + " --max-seconds " + std::to_string(kGameSeconds));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const std::string& line : run.Logged("error")) ADD_FAILURE() << line;

    const Progress progress = ProgressOf(run);
    EXPECT_GE(progress.cleared, kLeastLevels) << "levels cleared in " << kGameSeconds << " s of game time";
    if (c.bot == Bot::Learn) {
        // A look's first guess may be wrong; once seen, its safe side is known.
        for (const auto& [look, n] : progress.deathsOnLook) EXPECT_LE(n, 1) << "deaths on look " << look << Listed(progress.deaths);
    } else {
        EXPECT_TRUE(progress.deaths.empty()) << progress.deaths.size() << " deaths, the first:" << Listed(progress.deaths);
    }
    if (c.bot == Bot::FallGaps) {
        int fell = 0;
        for (const std::string& line : run.Logged("info")) fell += line.rfind(kFellPrefix, 0) == 0 ? 1 : 0;
        EXPECT_GT(fell, 0) << "it stood in a gap of the route";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryBotAtEveryRate, BotFrameRates,
                         ::testing::Values(Case{Bot::Route, 60}, Case{Bot::Route, 144}, Case{Bot::Route, 240},
                                           Case{Bot::Route, 1000}, Case{Bot::Learn, 60}, Case{Bot::Learn, 144},
                                           Case{Bot::Learn, 240}, Case{Bot::Learn, 1000}, Case{Bot::FallGaps, 60},
                                           Case{Bot::FallGaps, 144}, Case{Bot::FallGaps, 240},
                                           Case{Bot::FallGaps, 1000}),
                         NameOf);

TEST_F(PersonFrameRates, AHoldToTheSafeSidePassesTheFirstPieceAtEveryRate) {
    // Level 1's start piece is safe to the left: start, press beside the character, slide left
    // and hold until well past the door below.
    const fs::path script = dir / "hold.script";
    std::ofstream(script) << "wait 0.7\ntap 135 400\nuntil phase PLAY\nwait 0.7\n"
                             "down 360 230\nframes 1\nmove 320 230\nwait 4\n";
    for (const int fps : {60, 144, 240, 1000}) {
        SCOPED_TRACE(std::to_string(fps) + " frames per second");
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        const RunResult run = Run(fps, "--script " + Quote(script.string()));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        bool through = false;
        for (const Json& e : run.trace) {
            EXPECT_NE(e["ev"], "dead") << e.dump();
            through = through || (e["ev"] == "depth" && e["depth"] == 1);
        }
        EXPECT_TRUE(through) << "through the door to depth 1";
    }
}
