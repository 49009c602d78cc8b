// The real executable played with the keyboard alone: the keys make the finger's moves (run,
// jump, start, the level buttons) and close the top window, and nothing more: not past the
// level buttons that are shown, not through the wipe or an ad, and a held jump key jumps once.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e/E2eRun.h"

using e2e::Json;
using e2e::Quote;
using e2e::RunResult;

namespace {

constexpr int kJumpSound = 3;    // the jump's sound in the trace
constexpr int kButtonSound = 11;  // a button's

const char* const kFresh = "{}";
const char* const kLevel1Of2 = R"({"current_level": 1, "unlocked_level": 2, "is_showed_help": 1, "is_showed_help2": 1})";
const char* const kLevel3 = R"({"current_level": 3, "unlocked_level": 3, "is_showed_help": 1, "is_showed_help2": 1})";

// Presses and lets go of a key in the next frame.
std::string Press(const std::string& key) { return "key " + key + " down\nframes 1\nkey " + key + " up\n"; }

// From stage select, once the wipe has gone, into play on a store that has seen the help.
const std::string kStart = "until phase STAGE_SELECT\nwait 0.6\n" + Press("Return") + "until phase PLAY timeout 2\nwait 0.3\n";
// On level 3, a run to the right falls into needles and brings the continue window.
const std::string kFallOnLevel3 = kStart + "key Right down\nwait 0.9\nkey Right up\nuntil phase CONTINUE timeout 5\nframes 1\n";

struct Keyboard : e2e::ScratchTest {
    Keyboard() : ScratchTest("keys") {}

    RunResult Play(const char* store, const std::string& script, const std::string& ads = "init=never") {
        std::ofstream(dir / "data" / "settings.json") << store;
        std::ofstream(dir / "run.script") << script;
        const std::string cmd = Quote(DEPTHRUN_BINARY) + " --headless --seed 1 --ads " + ads + " --data-dir " +
                                Quote((dir / "data").string()) + " --trace " + Quote((dir / "trace.jsonl").string()) +
                                " --script " + Quote((dir / "run.script").string());
        return e2e::Run(cmd, dir / "trace.jsonl", dir / "stderr.txt");
    }
};

int Sounds(const RunResult& run, int id) {
    int n = 0;
    for (const Json& e : run.Of("se")) n += e["id"] == id ? 1 : 0;
    return n;
}

std::vector<int> Levels(const RunResult& run) {
    std::vector<int> out;
    for (const Json& e : run.Of("level")) out.push_back(e["level"]);
    return out;
}

}  // namespace

TEST_F(Keyboard, EnterOpensTheFirstHelpEscapeClosesItAndTheArrowsAndAClearLevel1) {
    const RunResult run = Play(kFresh,
                               "until phase STAGE_SELECT\nwait 0.6\n" + Press("Return") +
                                   "frames 2\nexpect window help open\nexpect phase STAGE_SELECT\n" + Press("Escape") +
                                   "frames 1\nexpect window help closed\n"
                                   // closing the first help starts play, as its OK does
                                   "until phase PLAY timeout 2\nwait 0.3\n"
                                   "key Left down\nwait 0.9\nkey Left up\nexpect depth 0\nwait 2\nexpect depth 1\n"
                                   "key A down\nwait 0.9\nkey A up\nwait 3\nexpect depth 2\n"
                                   "until phase CLEAR timeout 5\nuntil phase STAGE_SELECT timeout 10\nexpect level 2\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(Keyboard, OnStageSelectTheArrowsPressOnlyTheLevelButtonThatIsShownAndDoNotStart) {
    // Level 1 of 2 unlocked: Right goes to 2, where D (the next button hidden) stays; Left
    // back to 1, where A (the previous button hidden) stays; play never starts.
    const RunResult run = Play(kLevel1Of2, "until phase STAGE_SELECT\nwait 0.6\n" + Press("Right") + "frames 2\nexpect level 2\n" +
                                               Press("D") + "frames 2\nexpect level 2\n" + Press("Left") +
                                               "frames 2\nexpect level 1\n" + Press("A") +
                                               "frames 2\nexpect level 1\nexpect phase STAGE_SELECT\nwait 1\n"
                                               "expect phase STAGE_SELECT\nexpect window help closed\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Levels(run), (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(Sounds(run, kButtonSound), 2) << "a hidden button was pressed";
}

TEST_F(Keyboard, NoKeyStartsThroughTheWipeNorWithAltWhichIsTheFullscreenKey) {
    const RunResult run = Play(kLevel1Of2, "until phase STAGE_SELECT\nframes 2\n" + Press("Return") + Press("Space") + Press("Right") +
                                               "frames 2\nexpect phase STAGE_SELECT\nexpect level 1\nwait 0.6\n"
                                               "key LeftAlt down\n" + Press("Return") + Press("F11") +
                                               "frames 2\nexpect phase STAGE_SELECT\nkey LeftAlt up\n" + Press("Space") +
                                               "until phase PLAY timeout 2\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(Keyboard, AJumpKeyJumpsOnItsPressOnlyNotAgainAtEachLandingWhileHeld) {
    const struct {
        const char* what;
        std::string keys;
        int jumps;
    } cases[] = {
        {"Space held for 3 s", "key Space down\nwait 3\nkey Space up\nwait 1\n", 1},
        {"W pressed twice", Press("W") + "wait 1.5\n" + Press("W") + "wait 1.5\n", 2},
        {"Up pressed twice", Press("Up") + "wait 1.5\n" + Press("Up") + "wait 1.5\n", 2},
    };
    for (const auto& c : cases) {
        const RunResult run = Play(kLevel1Of2, kStart + c.keys);
        ASSERT_EQ(run.exitCode, 0) << c.what << ": " << run.err;
        EXPECT_EQ(Sounds(run, kJumpSound), c.jumps) << c.what;
    }
}

TEST_F(Keyboard, EscapeClosesTheTopWindowOnlyAndAnswersNoInTheContinueWindow) {
    // With no ad to be had the ad button brings the message over the continue window.
    const RunResult run = Play(kLevel3, kFallOnLevel3 + "click ContinueWindow/AdButton\nframes 2\nexpect window message open\n" +
                                            Press("Escape") + "frames 2\nexpect window message closed\n"
                                            "expect window continue open\nexpect phase CONTINUE\n" +
                                            Press("Escape") + "frames 2\nexpect window continue closed\n"
                                            "until phase ENTRY timeout 3\nuntil phase STAGE_SELECT timeout 1\nexpect level 3\n",
                               "fill=0");
    ASSERT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(Keyboard, AnAdOnScreenTakesNoKeysAndItsRewardStillBuysTheContinue) {
    // Game time stands still while the ad shows: frames, not seconds, pass under it.
    const RunResult run = Play(kLevel3, kFallOnLevel3 + "click ContinueWindow/AdButton\nframes 30\n" + Press("Escape") +
                                            "frames 2\nexpect window continue open\n" + Press("Return") + Press("Left") +
                                            "frames 2\nexpect window continue open\nuntil phase PLAY timeout 5\n",
                               "init=0.1,fill=1,load=0.1,length=2,reward=1");
    ASSERT_EQ(run.exitCode, 0) << run.err;
}
