// The real executable as a phone: held sideways it stands still behind the screen that asks
// to turn it upright, by a pause of its own that an ad's pause never undoes; the settings'
// vibration switch decides whether a death vibrates.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/e2e/PauseRuns.h"

using Json = nlohmann::json;

using e2e::RunResult;

namespace {

struct PhoneE2e : e2e::PauseRunTest {
    PhoneE2e() : PauseRunTest("phone") {}
};

using e2e::FrameOf;
using e2e::RewardedFrame;
using e2e::kToContinue;
const std::string& kAds = e2e::kAlwaysFills;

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
