// The real executable on level 2: the jump and steer hints come when a new player needs them,
// let the tap they ask for through to the character, go at the move, and stop once the
// player has made that move often enough, across runs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e/E2eRun.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

using e2e::Quote;
using e2e::ReadFile;
using e2e::RunResult;

namespace {

constexpr int kJumpSound = 3;  // SeList::ID_005, the jump's sound, in the trace
const char* const kLevel2 = R"("current_level": 2, "unlocked_level": 2, "is_showed_help": 1, "is_showed_help2": 1)";

struct PlayHint : e2e::ScratchTest {
    PlayHint() : ScratchTest("hint") {}

    // A store of level 2 with the help seen, and `more` (JSON members, or empty).
    void Store(const std::string& more) {
        std::ofstream(dir / "data" / "settings.json") << "{" << kLevel2 << (more.empty() ? "" : ", " + more) << "}";
    }
    RunResult Play(const std::string& script) {
        const std::string cmd = Quote(DEPTHRUN_BINARY) + " --headless --seed 1 --ads init=never --data-dir " +
                                Quote((dir / "data").string()) + " --trace " + Quote((dir / "trace.jsonl").string()) +
                                " --script " + Quote(std::string(DEPTHRUN_E2E_DIR) + "/" + script);
        return e2e::Run(cmd, dir / "trace.jsonl", dir / "stderr.txt");
    }
    Json Saved() const { return Json::parse(ReadFile(dir / "data" / "settings.json")); }
};

// The hint events of a run, in order.
std::vector<Json> Hints(const RunResult& run) { return run.Of("hint"); }

double PlayStart(const RunResult& run) {
    for (const Json& e : run.Of("phase")) {
        if (e["phase"] == "PLAY") return e["t"].get<double>();
    }
    return -1.0;
}

long long FirstJumpFrame(const RunResult& run) {
    for (const Json& e : run.Of("se")) {
        if (e["id"] == kJumpSound) return e["frame"].get<long long>();
    }
    return -1;
}

}  // namespace

TEST_F(PlayHint, PushingAgainstTheStepBringsTheJumpHintAndATapOnTheCharacterJumpsThroughIt) {
    Store("");
    const RunResult run = Play("jump_hint.script");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<Json> hints = Hints(run);
    ASSERT_EQ(hints.size(), 2u) << run.err;
    EXPECT_EQ(hints[0]["name"], "jump");
    EXPECT_EQ(hints[0]["shown"], true);
    // The finger went down right after play began and held for 2 s: the hint came while it
    // was still pushing, about a second after the character met the step.
    const double play = PlayStart(run);
    ASSERT_GE(play, 0.0);
    EXPECT_LE(hints[0]["t"].get<double>() - play, 2.0);
    EXPECT_GE(hints[0]["t"].get<double>() - play, 1.0);
    // No jump before the tap; the tap on the character, where the hint is drawn, jumped, and
    // the hint went with that jump.
    const long long jump = FirstJumpFrame(run);
    ASSERT_GT(jump, hints[0]["frame"].get<long long>()) << "the tap did not reach the character";
    EXPECT_EQ(hints[1]["name"], "jump");
    EXPECT_EQ(hints[1]["shown"], false);
    EXPECT_GE(hints[1]["frame"].get<long long>(), jump);
    EXPECT_LE(hints[1]["frame"].get<long long>(), jump + 1);
    // One run and one jump of its own, counted in the store; written when they changed, not
    // every frame.
    const Json saved = Saved();
    EXPECT_EQ(saved["hint_jump_count"], 1);
    EXPECT_EQ(saved["hint_steer_count"], 1);
    const long long end = run.Of("end").back()["frame"].get<long long>();
    int savesInPlay = 0;
    for (const Json& e : run.Of("save")) {
        if (e["t"].get<double>() > play && e["frame"].get<long long>() < end) ++savesInPlay;
    }
    EXPECT_LE(savesInPlay, 2);  // the first steer's count and the jump's
}

TEST_F(PlayHint, TheJumpHintStopsOnceThePlayerHasJumpedOftenEnoughAndThatIsRemembered) {
    // Two jumps already made: this run's jump is the third, after which it never shows.
    Store(R"("hint_jump_count": 2)");
    const RunResult first = Play("jump_hint.script");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_FALSE(Hints(first).empty());
    EXPECT_EQ(Saved()["hint_jump_count"], 3);

    const RunResult second = Play("jump_hint.script");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(Hints(second).empty()) << Hints(second).front().dump();
    EXPECT_GT(FirstJumpFrame(second), 0);  // the tap still jumps
    EXPECT_EQ(Saved()["hint_jump_count"], 3);  // counted no further
}

TEST_F(PlayHint, StandingStillBringsTheSteerHintAndTheFirstSteerTakesItAway) {
    struct Case {
        const char* name;
        const char* stored;  // extra store members
        bool shows;
        int steersAfter;
    };
    const Case cases[] = {
        {"a new player", "", true, 1},
        {"one who has steered twice", R"("hint_steer_count": 2)", true, 3},
        {"one who has learned it", R"("hint_steer_count": 3)", false, 3},
        {"an odd stored count", R"("hint_steer_count": 40)", false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.stored);
        const RunResult run = Play("steer_hint.script");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<Json> hints = Hints(run);
        if (c.shows) {
            ASSERT_EQ(hints.size(), 2u);
            EXPECT_EQ(hints[0]["name"], "steer");
            EXPECT_EQ(hints[0]["shown"], true);
            // About three seconds of standing still, inside the script's 3.5.
            const double waited = hints[0]["t"].get<double>() - PlayStart(run);
            EXPECT_GE(waited, 2.9);
            EXPECT_LE(waited, 3.5);
            EXPECT_EQ(hints[1]["name"], "steer");
            EXPECT_EQ(hints[1]["shown"], false);
        } else {
            EXPECT_TRUE(hints.empty());
        }
        EXPECT_EQ(Saved()["hint_steer_count"], c.steersAfter);
    }
}
