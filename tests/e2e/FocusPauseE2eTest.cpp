// The pause kept by reason, on the real executable: a window without the focus stands still,
// and the game goes on only when no reason is left, whichever of an open rewarded ad and
// the lost focus ends first.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/e2e/PauseRuns.h"

using Json = nlohmann::json;

using e2e::RunResult;

namespace {

struct FocusPauseE2e : e2e::PauseRunTest {
    FocusPauseE2e() : PauseRunTest("focus") {}
};

using e2e::FrameOf;
using e2e::RewardedFrame;
using e2e::kToContinue;
const std::string& kAds = e2e::kAlwaysFills;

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
