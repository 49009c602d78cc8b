// The real executable with the knowing bot on the last level: the ending after the clear's
// wipe and interstitial, the totals and records on disk, the ending again from stage select,
// and records that move only when a clear beats them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/e2e/E2eRun.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

using e2e::Quote;
using e2e::ReadFile;
using e2e::RunResult;

namespace {

constexpr const char* kAtLastLevel = R"("current_level": 20, "unlocked_level": 20, "is_showed_help": 1, "is_showed_help2": 1)";

struct Finish : e2e::ScratchTest {
    Finish() : ScratchTest("finish") {}

    void Store(const std::string& extra = "") {
        std::ofstream(dir / "data" / "settings.json", std::ios::trunc) << "{" << kAtLastLevel << extra << "}";
    }
    RunResult Depthrun(const std::string& args, const std::string& script) {
        const fs::path scriptFile = dir / "run.script";
        std::ofstream(scriptFile) << script;
        const std::string cmd = Quote(DEPTHRUN_BINARY) + " --headless --seed 5 --data-dir " + Quote((dir / "data").string()) +
                                " --trace " + Quote((dir / "trace.jsonl").string()) + " --script " + Quote(scriptFile.string()) +
                                " " + args;
        return e2e::Run(cmd, dir / "trace.jsonl", dir / "stderr.txt");
    }
    Json Saved() const { return Json::parse(ReadFile(dir / "data" / "settings.json")); }
};

// The frame of the first event after `after` (a frame) that matches, or -1.
long long FrameAfter(const RunResult& run, long long after, const std::string& ev, const std::string& field, const Json& value) {
    for (const Json& e : run.Of(ev)) {
        if (e["frame"].get<long long>() > after && e[field] == value) return e["frame"];
    }
    return -1;
}

// The phase the game was in at `frame` (the last phase event up to it).
std::string PhaseAt(const RunResult& run, long long frame) {
    std::string phase;
    for (const Json& e : run.Of("phase")) {
        if (e["frame"].get<long long>() <= frame) phase = e["phase"];
    }
    return phase;
}

}  // namespace

TEST_F(Finish, TheLastClearOpensTheEndingAfterItsWipeAndTheStageSelectOpensItAgain) {
    // A first start's ad points are due at the first clear: the interstitial (a network ad or
    // the in-house window) comes between the clear and the ending.
    Store();
    const RunResult run = Depthrun("--autoplay --ads init=0.5,fill=1,load=0.2,length=2",
                                   "until phase CLEAR timeout 200\nuntil phase STAGE_SELECT timeout 30\nframes 40\n"
                                   "expect window ending open\nwait 3.5\nexpect window ending closed\nframes 1\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const long long clear = FrameAfter(run, 0, "phase", "phase", "CLEAR");
    const long long entry = FrameAfter(run, clear, "phase", "phase", "ENTRY");
    const long long opened = FrameAfter(run, 0, "window", "name", "ending");
    ASSERT_GT(clear, 0);
    ASSERT_GT(entry, clear);
    EXPECT_EQ(opened, FrameAfter(run, entry, "phase", "phase", "STAGE_SELECT")) << "the ending opens on stage select";
    long long adClosed = -1;
    for (const Json& e : run.Of("ad")) {
        if (e["kind"] == "interstitial" && e["what"] == "closed") adClosed = e["frame"];
    }
    for (const Json& e : run.Of("window")) {
        if (e["name"] == "inhouse" && e["open"] == false) adClosed = e["frame"];
    }
    ASSERT_GT(adClosed, clear) << "an interstitial was due";
    EXPECT_GT(opened, adClosed);
    // The bot read it and closed it on stage select.
    const auto windows = run.Of("window");
    long long closed = -1;
    for (const Json& e : windows) {
        if (e["name"] == "ending" && e["open"] == false) closed = e["frame"];
    }
    ASSERT_GT(closed, opened);
    EXPECT_EQ(PhaseAt(run, closed), "STAGE_SELECT");

    const auto records = run.Of("record");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["level"], 20);
    EXPECT_EQ(records[0]["deaths"], 0);
    EXPECT_EQ(records[0]["frame"], clear);
    const Json saved = Saved();
    EXPECT_EQ(saved["game_finished"], 1);
    EXPECT_EQ(saved["best_deaths_20"], 0);
    EXPECT_NEAR(saved["best_time_ms_20"].get<double>() / 1000.0, records[0]["time"].get<double>(), 1e-9);
    EXPECT_GE(saved["total_time_ms"].get<int>(), saved["best_time_ms_20"].get<int>());
    EXPECT_EQ(saved.value("total_deaths", 0), 0);  // absent: none yet
    for (const Json& e : run.Of("log")) EXPECT_NE(e["severity"], "error") << e.dump();

    // A later start: the star button of stage select opens the ending again; OK closes it.
    const RunResult again = Depthrun("",
                                     "until phase STAGE_SELECT timeout 1\nwait 0.6\nexpect window ending closed\n"
                                     "click EndingButton\nframes 2\nexpect window ending open\n"
                                     "click EndingWindow/OkButton\nframes 2\nexpect window ending closed\nexpect phase STAGE_SELECT\n");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.Of("window").size(), 2u);
    EXPECT_TRUE(again.Has("se", "id", 11)) << "the button sound";
    EXPECT_TRUE(again.Of("analytics").empty()) << "no play started";
}

TEST_F(Finish, ARecordKeepsTheBestTimeAndTheFewestDeathsAndOnlyAnImprovementIsTraced) {
    // The bot clears the last level twice in the same way; the stored record decides what the
    // first clear improves, and the second improves only on a quicker time.
    struct Case {
        const char* name;
        const char* stored;   // record keys in the store
        bool traced;          // the first clear is a new record
        int keptTimeMs;       // -1: the bot's time
    };
    const Case cases[] = {
        {"no record", "", true, -1},
        {"a record that cannot be read", R"(, "best_time_ms_20": -5, "best_deaths_20": 0)", true, -1},
        {"a slower flawless record: the time", R"(, "best_time_ms_20": 999999, "best_deaths_20": 0)", true, -1},
        {"a faster record with deaths: the deaths", R"(, "best_time_ms_20": 1000, "best_deaths_20": 3)", true, 1000},
        {"a faster flawless record: nothing", R"(, "best_time_ms_20": 1000, "best_deaths_20": 0)", false, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.stored);
        const RunResult run = Depthrun("--autoplay --ads init=never",
                                       "until phase CLEAR timeout 200\nuntil phase STAGE_SELECT timeout 30\n"
                                       "until phase CLEAR timeout 200\nwait 0.1\n");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        int clears = 0;
        for (const Json& e : run.Of("analytics")) clears += e["name"] == "gameClear";
        ASSERT_EQ(clears, 2);
        // The second play is the first again, but for where in the physics step cycle it began:
        // it may end a step quicker, and only then is it a record too.
        const auto records = run.Of("record");
        ASSERT_GE(records.size(), c.traced ? 1u : 0u);
        ASSERT_LE(records.size(), c.traced ? 2u : 0u);
        if (records.size() == 2) {
            EXPECT_LT(records[1]["time"].get<double>(), records[0]["time"].get<double>());
        }
        const Json saved = Saved();
        EXPECT_EQ(saved["best_deaths_20"], 0);
        if (c.traced) {
            EXPECT_EQ(records.back()["deaths"], 0);  // the values of that clear
            const int botMs = static_cast<int>(std::lround(records.back()["time"].get<double>() * 1000.0));
            EXPECT_EQ(saved["best_time_ms_20"], c.keptTimeMs < 0 ? botMs : c.keptTimeMs);
        } else {
            EXPECT_EQ(saved["best_time_ms_20"], c.keptTimeMs);
        }
    }
}
