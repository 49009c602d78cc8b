// The bot with --autoplay-mistakes (the soak run's player): it dies now and then, gets
// through the continue window either way, and the game goes on.

#include <gtest/gtest.h>

#include "tests/e2e/E2eRun.h"
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Json = nlohmann::json;

using e2e::Quote;

namespace {

TEST(BotMistakes, EveryWrongTurnEndsInNeedlesAndTheContinueWindowNeverHoldsTheBot) {
    const fs::path dir = fs::temp_directory_path() / ("depthrun-mistakes-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // Level 3 allows a continue; the help pages were seen.
    std::ofstream(dir / "data" / "settings.json")
        << R"({"current_level": 3, "unlocked_level": 3, "is_showed_help": 1, "is_showed_help2": 1})";
    const fs::path trace = dir / "trace.jsonl";
    const std::string cmd = Quote(DEPTHRUN_BINARY) + " --headless --seed 3 --autoplay --autoplay-mistakes 1 --max-seconds 90" +
                            " --ads init=0.1,fill=1,load=0.1,length=1,reward=1 --data-dir " + Quote((dir / "data").string()) +
                            " --trace " + Quote(trace.string()) + " > /dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    std::vector<Json> events;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) events.push_back(Json::parse(line));
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    ASSERT_FALSE(events.empty());
    const double end = events.back()["t"].get<double>();
    int deaths = 0;
    int plays = 0;
    std::vector<double> continues;  // when the continue window came, and when play went on from it
    std::vector<double> leftContinue;
    for (const Json& e : events) {
        if (e["ev"] == "dead") ++deaths;
        EXPECT_FALSE(e["ev"] == "log" && e["severity"] == "error") << e.dump();
        EXPECT_FALSE(e["ev"] == "analytics" && e["name"] == "gameClear");  // always the wrong side
        if (e["ev"] != "phase") continue;
        if (continues.size() > leftContinue.size()) leftContinue.push_back(e["t"].get<double>());
        plays += e["phase"] == "PLAY";
        if (e["phase"] == "CONTINUE") continues.push_back(e["t"].get<double>());
    }
    EXPECT_GE(deaths, 4);
    EXPECT_GE(plays, deaths);  // after every death the bot played again, by a continue or a new start
    ASSERT_GE(continues.size(), 2u);
    for (std::size_t i = 0; i < continues.size(); ++i) {
        if (continues[i] > end - 10) break;  // the run ended before the bot could act
        ASSERT_LT(i, leftContinue.size()) << "still in the continue window at " << continues[i] << " s";
        EXPECT_LT(leftContinue[i] - continues[i], 10.0) << "the continue window at " << continues[i] << " s";
    }
}

}  // namespace
