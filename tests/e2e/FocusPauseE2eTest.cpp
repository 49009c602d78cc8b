// The pause kept by reason, on the real executable: a window without the focus stands still,
// and the game goes on only when no reason is left, whichever of an open rewarded ad and
// the lost focus ends first.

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

struct FocusPauseE2e : e2e::ScratchTest {
    FocusPauseE2e() : ScratchTest("focus") {}

    RunResult Depthrun(const std::string& script, const std::string& args = "") {
        std::ofstream(dir / "data" / "settings.json")
            << R"({"current_level": 3, "unlocked_level": 3, "is_showed_help": 1, "is_showed_help2": 1, "add_point": 0})";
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

// The frame of the first event `ev` with field == value, -1 if none.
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

TEST_F(FocusPauseE2e, AWindowWithoutTheFocusStandsStillUntilItHasItAgain) {
    const RunResult run = Depthrun(
        "until phase STAGE_SELECT\nwait 0.6\ntap 100 500\nuntil phase PLAY timeout 2\nwait 1\n"
        "focus lost\nframes 600\nexpect phase PLAY\nfocus gained\nwait 1\nexpect phase PLAY\n",
        "--ads init=never");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto bgm = run.Of("bgm");
    ASSERT_EQ(bgm.size(), 2u);
    EXPECT_EQ(bgm[0]["paused"], true);
    EXPECT_EQ(bgm[1]["paused"], false);
    // Ten seconds of frames without the focus and not a moment of game time between them.
    EXPECT_GE(bgm[1]["frame"].get<long long>() - bgm[0]["frame"].get<long long>(), 600);
    EXPECT_EQ(bgm[0]["t"], bgm[1]["t"]);
}

TEST_F(FocusPauseE2e, AnAdClosingWhileTheWindowIsUnfocusedDoesNotResume) {
    // The ad opens with the focus, the focus goes, the ad closes (after 2 s of frames) and
    // the continue still stands still until the focus comes back.
    const RunResult run = Depthrun(kToContinue +
                                       "click ContinueWindow/AdButton\nframes 30\nfocus lost\nframes 300\n"
                                       "expect phase CONTINUE\nfocus gained\nuntil phase PLAY timeout 5\n",
                                   kAds);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const long long closed = RewardedFrame(run, "closed");
    ASSERT_GT(closed, 0);
    const long long resumed = FrameOf(run, "bgm", "paused", false);
    EXPECT_GT(resumed, closed + 100) << "the music came back as the ad closed, without the focus";
    EXPECT_EQ(run.Of("bgm").front()["paused"], true);
    EXPECT_EQ(run.Of("bgm").size(), 2u);  // one pause over both reasons, one resume
}

TEST_F(FocusPauseE2e, TheFocusComingBackDuringAnAdDoesNotResume) {
    const RunResult run = Depthrun(kToContinue +
                                       "focus lost\nclick ContinueWindow/AdButton\nframes 30\nfocus gained\n"
                                       "frames 30\nexpect phase CONTINUE\nuntil phase PLAY timeout 5\n",
                                   kAds);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const long long opening = RewardedFrame(run, "opening");
    const long long closed = RewardedFrame(run, "closed");
    ASSERT_GT(opening, 0);
    ASSERT_GT(closed, opening);
    // The music stays paused from the lost focus to the ad's close, then plays again.
    const long long resumed = FrameOf(run, "bgm", "paused", false);
    EXPECT_GE(resumed, closed);
    EXPECT_EQ(run.Of("bgm").size(), 2u);
    EXPECT_LT(FrameOf(run, "bgm", "paused", true), opening);
}
