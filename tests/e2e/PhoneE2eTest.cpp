// The real executable as a phone: held sideways it stands still behind the screen that asks
// to turn it upright, by a pause of its own that an ad's pause never undoes; the settings'
// vibration switch decides whether a death vibrates.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/e2e/E2eRun.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

using e2e::Quote;
using e2e::RunResult;

namespace {

struct PhoneE2e : e2e::ScratchTest {
    PhoneE2e() : ScratchTest("phone") {}

    RunResult Depthrun(const std::string& script, const std::string& args, const std::string& store = "") {
        std::ofstream(dir / "data" / "settings.json")
            << R"({"current_level": 3, "unlocked_level": 3, "is_showed_help": 1, "is_showed_help2": 1, "add_point": 0)"
            << store << "}";
        const fs::path file = dir / "run.script";
        std::ofstream(file) << script;
        const std::string cmd = Quote(DEPTHRUN_BINARY) + " --headless --seed 5 --trace " +
                                Quote((dir / "trace.jsonl").string()) + " --data-dir " + Quote((dir / "data").string()) +
                                " --script " + Quote(file.string()) + " " + args;
        return e2e::Run(cmd, dir / "trace.jsonl", dir / "stderr.txt");
    }
};

// Level 3, depth 0: a run to the right ends in needles and opens the continue window.
const std::string kToContinue =
    "until phase STAGE_SELECT\nwait 0.6\ntap 100 500\nuntil phase PLAY timeout 2\nwait 2\n"
    "down 225 150\nframes 1\nmove 226 150\nwait 0.9\nup\nuntil phase CONTINUE timeout 5\nframes 1\n";
const std::string kAds = "--ads init=0.1,fill=1,load=0.1,length=2,reward=1";

long long FrameOf(const RunResult& run, const std::string& ev, const std::string& field, const Json& value) {
    for (const Json& e : run.Of(ev)) {
        if (e[field] == value) return e["frame"].get<long long>();
    }
    return -1;
}

long long RewardedFrame(const RunResult& run, const std::string& what) {
    for (const Json& e : run.Of("ad")) {
        if (e["kind"] == "rewarded" && e["what"] == what) return e["frame"].get<long long>();
    }
    return -1;
}

}  // namespace

TEST_F(PhoneE2e, HeldSidewaysTheGameStandsStillBehindTheTurnScreenUntilItIsUpright) {
    // On stage select the screen covers the game: a tap on it starts nothing. In play, ten
    // seconds of frames sideways pass no game time.
    const RunResult run = Depthrun(
        "until phase STAGE_SELECT\nwait 0.6\nturn landscape\nframes 1\nclick TurnScreen\nframes 30\n"
        "expect phase STAGE_SELECT\nturn upright\nframes 1\ntap 100 300\nuntil phase PLAY timeout 2\nwait 1\n"
        "turn landscape\nframes 600\nexpect phase PLAY\nturn upright\nwait 1\nexpect phase PLAY\n",
        "--screen 915x412 --ads init=never");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto turned = run.Of("turned");
    ASSERT_EQ(turned.size(), 4u);
    const auto bgm = run.Of("bgm");
    ASSERT_EQ(bgm.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(turned[i]["on"], i % 2 == 0) << i;
        EXPECT_EQ(bgm[i]["paused"], i % 2 == 0) << i;
        EXPECT_EQ(bgm[i]["frame"], turned[i]["frame"]) << i;
    }
    EXPECT_GE(turned[3]["frame"].get<long long>() - turned[2]["frame"].get<long long>(), 600);
    EXPECT_EQ(turned[2]["t"], turned[3]["t"]);
}

TEST_F(PhoneE2e, AnAdClosingWhileThePhoneIsSidewaysKeepsTheGamePaused) {
    const RunResult run = Depthrun(kToContinue +
                                       "click ContinueWindow/AdButton\nframes 30\nturn landscape\nframes 300\n"
                                       "expect phase CONTINUE\nturn upright\nuntil phase PLAY timeout 5\n",
                                   kAds);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const long long closed = RewardedFrame(run, "closed");
    const long long upright = FrameOf(run, "turned", "on", false);
    ASSERT_GT(closed, 0);
    ASSERT_GT(upright, closed + 100);
    EXPECT_EQ(FrameOf(run, "bgm", "paused", false), upright) << "the game went on as the ad closed, sideways";
    EXPECT_EQ(run.Of("bgm").size(), 2u);
}

TEST_F(PhoneE2e, TurningThePhoneUprightDuringAnAdKeepsTheAdsPause) {
    const RunResult run = Depthrun(kToContinue +
                                       "click ContinueWindow/AdButton\nframes 10\nturn landscape\nframes 10\nturn upright\n"
                                       "frames 10\nexpect phase CONTINUE\nuntil phase PLAY timeout 5\n",
                                   kAds);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const long long opening = RewardedFrame(run, "opening");
    const long long closed = RewardedFrame(run, "closed");
    ASSERT_GT(opening, 0);
    ASSERT_GT(closed, FrameOf(run, "turned", "on", false));
    EXPECT_GE(FrameOf(run, "bgm", "paused", false), closed) << "the game went on upright while the ad was open";
    EXPECT_EQ(run.Of("bgm").size(), 2u);
}

TEST_F(PhoneE2e, ADeathVibratesOnlyWithVibrationOn) {
    // The death on level 3's wrong side; the device cannot vibrate here, the trace shows the pulse.
    const std::string death = kToContinue;
    for (const auto& [store, pulses] : {std::pair<std::string, std::size_t>{"", 1}, {R"(, "vibration_on": 1)", 1},
                                        {R"(, "vibration_on": 0)", 0}}) {
        SCOPED_TRACE(store);
        const RunResult run = Depthrun(death, "--ads init=never", store);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_EQ(run.Of("dead").size(), 1u);
        const auto vibrations = run.Of("vibrate");
        ASSERT_EQ(vibrations.size(), pulses);
        if (pulses > 0) {
            EXPECT_EQ(vibrations[0]["ms"], 120);
            EXPECT_EQ(vibrations[0]["frame"], run.Of("dead")[0]["frame"]);
        }
    }
}
