#pragma once
// What the pause tests of the real executable share: a run of a script from level 3 of a
// played store, the run into the continue window, an ad network that always fills, and the
// frames at which events came.

#include <fstream>
#include <string>

#include "tests/e2e/E2eRun.h"

namespace e2e {

class PauseRunTest : public ScratchTest {
public:
    explicit PauseRunTest(std::string prefix) : ScratchTest(std::move(prefix)) {}

    // Runs `script` headless with seed 5 from level 3 (the help seen); `store` adds fields
    // (",\"key\": value") to the store.
    RunResult Depthrun(const std::string& script, const std::string& args = "", const std::string& store = "") {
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
inline const std::string kToContinue =
    "until phase STAGE_SELECT\nwait 0.6\ntap 100 500\nuntil phase PLAY timeout 2\nwait 2\n"
    "down 225 150\nframes 1\nmove 226 150\nwait 0.9\nup\nuntil phase CONTINUE timeout 5\nframes 1\n";
inline const std::string kAlwaysFills = "--ads init=0.1,fill=1,load=0.1,length=2,reward=1";

// The frame of the first event `ev` with field == value, -1 if none.
inline long long FrameOf(const RunResult& run, const std::string& ev, const std::string& field, const Json& value) {
    for (const Json& e : run.Of(ev)) {
        if (e[field] == value) return e["frame"].get<long long>();
    }
    return -1;
}

// The frame of the rewarded ad's first `what` ("opening", "closed", ...), -1 if none.
inline long long RewardedFrame(const RunResult& run, const std::string& what) {
    for (const Json& e : run.Of("ad")) {
        if (e["kind"] == "rewarded" && e["what"] == what) return e["frame"].get<long long>();
    }
    return -1;
}

}  // namespace e2e
