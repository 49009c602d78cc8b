// Failed ad loads on the real executable: each kind is requested again after a wait that
// doubles from 2 s up to 60 s, the continue window asks for a rewarded ad as it opens, and
// no kind ever has two loads in flight.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e/E2eRun.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

using e2e::Quote;
using e2e::RunResult;

namespace {

constexpr long long kFps = 60;

// The wait after the n-th failed load in a row, in frames.
long long WaitFrames(int failures) {
    long long seconds = 2;
    for (int i = 1; i < failures && seconds < 60; ++i) seconds *= 2;
    return std::min<long long>(seconds, 60) * kFps;
}

struct Requests {
    int retries = 0;       // requests that came when a wait was over
    int explicitOnes = 0;  // requests that came earlier, because the game asked
    int failures = 0;
    int fills = 0;
};

// Walks one kind's `ad` lines. A request never comes while a load of that kind is in
// flight. After a failure the next request comes exactly when the wait is over, or earlier
// in a frame for which `askedAt` says the game asked for one; none is missing at the end.
Requests CheckRequests(const RunResult& run, const std::string& kind, const std::function<bool(long long)>& askedAt) {
    Requests out;
    bool loading = false;
    int failuresInARow = 0;
    long long lastFailure = -1;
    for (const Json& e : run.Of("ad")) {
        if (e["kind"] != kind) continue;
        const long long frame = e["frame"].get<long long>();
        const std::string what = e["what"];
        if (what == "requested") {
            EXPECT_FALSE(loading) << kind << ": a second load in flight at frame " << frame;
            if (lastFailure >= 0) {
                const long long waited = frame - lastFailure;
                const long long wait = WaitFrames(failuresInARow);
                if (waited == wait) {
                    ++out.retries;
                } else {
                    EXPECT_TRUE(waited < wait && askedAt(frame))
                        << kind << ": requested " << waited << " frames after failure " << failuresInARow << " in a row, "
                        << "the wait is " << wait;
                    ++out.explicitOnes;
                }
            }
            lastFailure = -1;
            loading = true;
        } else if (what == "loaded") {
            loading = false;
            failuresInARow = 0;
            ++out.fills;
        } else if (what == "failed") {
            loading = false;
            lastFailure = frame;
            ++failuresInARow;
            ++out.failures;
        }
    }
    if (lastFailure >= 0) {
        const long long end = run.trace.back()["frame"].get<long long>();
        EXPECT_LT(end - lastFailure, WaitFrames(failuresInARow)) << kind << ": no retry after the last failure";
    }
    return out;
}

struct AdRetryE2e : e2e::ScratchTest {
    AdRetryE2e() : ScratchTest("adretry") {}

    void Settings(const std::string& json) { std::ofstream(dir / "data" / "settings.json") << json; }
    RunResult Depthrun(const std::string& args) {
        const std::string cmd = Quote(DEPTHRUN_BINARY) + " --headless --trace " + Quote((dir / "trace.jsonl").string()) +
                                " --data-dir " + Quote((dir / "data").string()) + " " + args;
        return e2e::Run(cmd, dir / "trace.jsonl", dir / "stderr.txt");
    }
};

}  // namespace

TEST_F(AdRetryE2e, AFailedFirstRewardedLoadIsRetriedAndALaterContinueShowsTheAd) {
    // Level 3 allows continues; the bot always takes the wrong side, so it dies again and
    // again and never clears (no interstitial slot asks for a load), and at each continue
    // window taps the ad button or the close button at random. Half the loads fill; with
    // this seed the first rewarded load fails.
    Settings(R"({"current_level": 3, "unlocked_level": 3, "is_showed_help": 1, "is_showed_help2": 1})");
    const RunResult run = Depthrun("--seed 12 --autoplay --autoplay-mistakes 1 --max-seconds 120 --ads fill=0.5");
    ASSERT_EQ(run.exitCode, 0) << run.err;

    std::vector<long long> continueOpened;
    for (const Json& e : run.Of("window")) {
        if (e["name"] == "continue" && e["open"] == true) continueOpened.push_back(e["frame"].get<long long>());
    }
    ASSERT_GE(continueOpened.size(), 5u);
    long long firstFailure = -1;
    for (const Json& e : run.Of("ad")) {
        if (e["kind"] != "rewarded" || e["what"] == "requested") continue;
        ASSERT_EQ(e["what"], "failed") << "pick a seed whose first rewarded load fails";
        firstFailure = e["frame"].get<long long>();
        break;
    }
    ASSERT_GE(firstFailure, 0);

    const auto opensAt = [&](long long frame) {
        return std::find(continueOpened.begin(), continueOpened.end(), frame) != continueOpened.end();
    };
    const Requests rewarded = CheckRequests(run, "rewarded", opensAt);
    const Requests interstitial = CheckRequests(run, "interstitial", [](long long) { return false; });
    EXPECT_GE(rewarded.retries, 1);
    EXPECT_GE(rewarded.fills, 2);
    EXPECT_GE(interstitial.failures + interstitial.fills, 1);

    // After the failure the ad came back: a continue window later showed it.
    int openings = 0;
    for (const Json& e : run.Of("ad")) {
        openings += e["kind"] == "rewarded" && e["what"] == "opening" && e["frame"].get<long long>() > firstFailure;
    }
    EXPECT_GE(openings, 1);
}

TEST_F(AdRetryE2e, WithoutAnyFillTheRequestsKeepToTheWaits) {
    // Five minutes of play (the bot clears level after level) on a network that never fills:
    // at most one request a minute once the waits have grown, besides the interstitial slots
    // of the clears, which ask at once.
    Settings(R"({"is_showed_help": 1, "is_showed_help2": 1})");
    const RunResult run = Depthrun("--seed 5 --autoplay --max-seconds 300 --ads fill=0");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_FALSE(run.Has("window", "name", "continue"));  // the bot made no mistake

    const Requests rewarded = CheckRequests(run, "rewarded", [](long long) { return false; });
    EXPECT_EQ(rewarded.explicitOnes, 0);
    EXPECT_GE(rewarded.retries, 7);
    EXPECT_LE(rewarded.retries + 1, 300 / 60 + 6);

    int clears = 0;
    for (const Json& e : run.Of("phase")) clears += e["phase"] == "CLEAR";
    ASSERT_GE(clears, 3);
    const Requests interstitial = CheckRequests(run, "interstitial", [](long long) { return true; });
    EXPECT_LE(interstitial.explicitOnes, clears);
    EXPECT_LE(interstitial.retries + 1, 300 / 60 + 6);
    EXPECT_EQ(rewarded.fills + interstitial.fills, 0);
}
