// The learning bot (--autoplay-learn) on the real executable: it knows no route, guesses a look
// it has not seen and remembers each look's safe side, so it clears every level with at most
// one death per look. The same seed gives the same run; at the continue window it takes the ad
// when one is ready and else closes the message and the window.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/E2eRun.h"
#include "tests/e2e/StageTables.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

using e2e::Quote;
using e2e::ReadFile;
using e2e::RunResult;

namespace {

using e2e::kLevels;

struct BotLearn : e2e::ScratchTest {
    BotLearn() : ScratchTest("learn") {}

    // A headless run of the learning bot from a data folder `name` holding `settings`.
    RunResult Learner(const std::string& name, const std::string& settings, const std::string& args) {
        const fs::path data = dir / name;
        fs::create_directories(data);
        std::ofstream(data / "settings.json") << settings;
        const fs::path trace = dir / (name + ".jsonl");
        const std::string cmd = Quote(DEPTHRUN_BINARY) + " --headless --autoplay-learn --data-dir " + Quote(data.string()) +
                                " --trace " + Quote(trace.string()) + " " + args;
        return e2e::Run(cmd, trace, dir / (name + ".err"));
    }
};

}  // namespace

TEST_F(BotLearn, ClearsEveryLevelWithAtMostOneDeathPerLookAndTheSameSeedRepeatsTheRun) {
    const std::string settings = R"({"is_showed_help": 1, "is_showed_help2": 1})";
    const std::string args = "--seed 7 --ads init=0.1,fill=1,load=0.2,length=0.5";
    const RunResult run = Learner("first", settings, args + " --max-seconds 4000");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const std::string& line : run.Logged("error")) ADD_FAILURE() << line;

    const auto looks = e2e::ChoiceLooks(DEPTHRUN_RESOURCE_DIR);
    const auto pieces = e2e::DepthPieces(DEPTHRUN_RESOURCE_DIR);
    std::set<std::string> distinct;
    for (const auto& [piece, look] : looks) distinct.insert(look);

    // Walk the trace up to the clear of the last level: which look each death happened on.
    int level = 0;
    int depth = 0;
    int clearedUpTo = 0;
    double lastClear = -1.0;
    std::map<std::string, int> deathsOnLook;
    int deaths = 0;
    for (const Json& e : run.trace) {
        if (e["ev"] == "level") level = e["level"].get<int>();
        if (e["ev"] == "depth") depth = e["depth"].get<int>();
        if (e["ev"] == "analytics" && e["name"] == "gameClear" && e["params"]["level"].get<int>() == clearedUpTo + 1) {
            ++clearedUpTo;
            if (clearedUpTo == kLevels) {
                lastClear = e["t"].get<double>();
                break;
            }
        }
        if (e["ev"] != "dead") continue;
        ++deaths;
        const auto piece = pieces.find({level, depth});
        ASSERT_NE(piece, pieces.end()) << "a death at level " << level << " depth " << depth;
        const auto look = looks.find(piece->second);
        ASSERT_NE(look, looks.end()) << "a death on an end piece, level " << level;
        ++deathsOnLook[look->second];
    }
    for (const auto& [look, n] : deathsOnLook) EXPECT_LE(n, 1) << "deaths on look " << look;
    ASSERT_EQ(clearedUpTo, kLevels) << "levels cleared in order within the run";
    EXPECT_LE(deaths, static_cast<int>(distinct.size()));
    // What it learned, it logged once per look and never changed.
    std::map<std::string, std::string> learned;
    for (const std::string& line : run.Logged("info")) {
        if (line.rfind("bot: look ", 0) != 0) continue;
        const std::string look = line.substr(10, line.find(' ', 10) - 10);
        EXPECT_TRUE(distinct.count(look)) << line;
        EXPECT_TRUE(learned.emplace(look, line).second) << "learned again: " << line << " after " << learned[look];
    }
    EXPECT_LE(learned.size(), distinct.size());

    // The same seed gives the same run (compared over its first part, to the frame).
    const RunResult again = Learner("again", settings, args + " --max-seconds 1200");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    ASSERT_GT(again.trace.size(), 100u);
    for (std::size_t i = 0; i < again.trace.size() && again.trace[i]["t"].get<double>() < 1199.0; ++i) {  // before its end
        ASSERT_LT(i, run.trace.size());
        ASSERT_EQ(again.trace[i], run.trace[i]) << "event " << i;
    }
    EXPECT_GT(lastClear, 0.0);
}

TEST_F(BotLearn, AtTheContinueWindowItTakesTheAdWhenOneIsReadyAndElseClosesTheMessageAndTheWindow) {
    // Level 3 onward allows a continue; a run long enough for the guesses to meet needles.
    const std::string settings = R"({"current_level": 3, "unlocked_level": 3, "is_showed_help": 1, "is_showed_help2": 1})";
    struct Case {
        const char* name;
        const char* ads;
        bool continued;  // each death's continue was bought with the ad
    };
    const Case cases[] = {
        {"ad-ready", "init=0.1,fill=1,load=0.1,length=1,reward=1", true},
        {"no-ad", "init=never", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult run = Learner(c.name, settings, std::string("--seed 5 --max-seconds 400 --ads ") + c.ads);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const double end = run.trace.back()["t"].get<double>();
        int windows = 0;
        bool messageSeen = false;
        double openedAt = -1.0;
        for (const Json& e : run.trace) {
            if (e["ev"] == "window" && e["name"] == "message" && e["open"] == true) {
                EXPECT_GE(openedAt, 0.0) << "a message outside the continue window";
                messageSeen = true;
            }
            if (e["ev"] == "window" && e["name"] == "continue") {
                if (e["open"] == true) {
                    openedAt = e["t"].get<double>();
                    messageSeen = false;
                    ++windows;
                } else {
                    EXPECT_LT(e["t"].get<double>() - openedAt, 10.0) << "the continue window held the bot";
                    EXPECT_EQ(messageSeen, !c.continued) << "at " << e["t"] << " s";
                    openedAt = -1.0;
                }
            }
            if (e["ev"] == "analytics" && e["name"] == "gameOver" && e["params"]["level"].get<int>() >= 3 &&
                e["params"]["is_continued"] == true) {
                EXPECT_TRUE(c.continued) << e.dump();
            }
        }
        EXPECT_GE(windows, 1) << "no death with a continue in the run";
        if (openedAt >= 0.0) {
            EXPECT_GT(openedAt, end - 10.0) << "the run ended in the continue window";
        }
        if (c.continued) {
            EXPECT_TRUE(run.Has("ad", "what", "reward"));
        }
    }
}

TEST_F(BotLearn, ExcludesTheMistakesOption) {
    const RunResult run = Learner("cli", "{}", "--autoplay-mistakes 0.5 --max-seconds 1");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("--autoplay-learn and --autoplay-mistakes exclude each other"), std::string::npos) << run.err;
}
