// The real executable: a clear is on disk the moment it happens, and the system language is
// read from the environment in POSIX order.

#include <gtest/gtest.h>
#include <unistd.h>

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

struct Progress : e2e::ScratchTest {
    Progress() : ScratchTest("progress") {}

    // Runs the headless game with `args` and a script of `script`, after `env` (VAR=value ...).
    RunResult Depthrun(const std::string& args, const std::string& script, const std::string& env = "") {
        const fs::path scriptFile = dir / "run.script";
        std::ofstream(scriptFile) << script;
        const std::string cmd = env + " " + Quote(DEPTHRUN_BINARY) + " --headless --seed 3 --data-dir " +
                                Quote((dir / "data").string()) + " --trace " + Quote((dir / "trace.jsonl").string()) +
                                " --script " + Quote(scriptFile.string()) + " " + args;
        return e2e::Run(cmd, dir / "trace.jsonl", dir / "stderr.txt");
    }
    Json Saved() const { return Json::parse(ReadFile(dir / "data" / "settings.json")); }
};

}  // namespace

TEST_F(Progress, QuittingDuringTheCelebrationOrTheInterstitialKeepsTheClear) {
    struct Case {
        const char* name;
        const char* ads;
        const char* afterClear;  // script lines run once the clear has happened
        bool interstitialOpen;   // at the quit
    };
    const Case cases[] = {
        {"1 s into the celebration", "--ads init=never", "wait 1\n", false},
        // The interstitial opens 4.6 s after the clear and stops game time: then 5 s of frames.
        {"5 s into the interstitial", "--ads init=0.5,fill=1,load=0.2,length=30", "wait 4.5\nframes 306\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir / "data" / "settings.json", std::ios::trunc) << R"({"is_showed_help": 1, "is_showed_help2": 1})";
        const RunResult run = Depthrun(std::string("--autoplay ") + c.ads,
                                       std::string("until phase CLEAR timeout 30\n") + c.afterClear + "quit\n");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        bool opened = false;
        bool closed = false;
        for (const Json& e : run.Of("ad")) {
            opened |= e["kind"] == "interstitial" && e["what"] == "opening";
            closed |= e["kind"] == "interstitial" && e["what"] == "closed";
        }
        EXPECT_EQ(opened && !closed, c.interstitialOpen);
        EXPECT_EQ(run.Of("level").back()["level"], 1);  // the level shown moves on only at the next entry
        const Json saved = Saved();
        EXPECT_EQ(saved["unlocked_level"], 2);
        EXPECT_EQ(saved["current_level"], 1);
        // The clear reached the disk in the frame that the analytics recorded it.
        long long clearFrame = -1;
        for (const Json& e : run.Of("analytics")) {
            if (e["name"] == "gameClear") clearFrame = e["frame"];
        }
        bool savedThen = false;
        for (const Json& e : run.Of("save")) savedThen |= e["frame"] == clearFrame;
        EXPECT_TRUE(savedThen) << "no save in frame " << clearFrame;
    }
}

TEST_F(Progress, TheEnvironmentsLanguageFollowsPosixPrecedence) {
    // A first start shows the help at the first tap: its text is in the language that the
    // environment or --lang names.
    const auto shot = [this](const std::string& env, const std::string& args, const std::string& name) {
        fs::remove(dir / "data" / "settings.json");
        const fs::path png = dir / (name + ".png");
        const RunResult run = Depthrun(args,
                                       "until phase STAGE_SELECT\nwait 0.6\ntap 100 500\nframes 40\nexpect window help open\n"
                                       "screenshot " + png.string() + "\nframes 1\n",
                                       "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG " + env);
        EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err;
        return ReadFile(png);
    };
    const std::string english = shot("", "--lang en", "en");
    const std::string japanese = shot("", "--lang ja", "ja");
    ASSERT_FALSE(english.empty());
    ASSERT_FALSE(english == japanese) << "the help looks the same in both languages";
    EXPECT_TRUE(shot("LC_ALL=ja_JP.UTF-8 LANG=en_US.UTF-8", "", "lc-all") == japanese);
    EXPECT_TRUE(shot("LC_MESSAGES=ja_JP.UTF-8 LANG=en_US.UTF-8", "", "lc-messages") == japanese);
    EXPECT_TRUE(shot("LC_ALL=C LANG=ja_JP.UTF-8", "", "c") == english);
    EXPECT_TRUE(shot("LANG=ja_JP.UTF-8", "--lang en", "override") == english);
}
