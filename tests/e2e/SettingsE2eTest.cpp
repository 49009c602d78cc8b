// The real executable: the settings chosen in the settings window are saved and in force after
// a restart (no effect traced with the sound off, the chosen language shown unless --lang
// names another), and a store without them plays as the game always has.

#include <gtest/gtest.h>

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

struct Settings : e2e::ScratchTest {
    Settings() : ScratchTest("settings") {}

    // Runs the headless game on the data folder `data` with a script of `script` and `args`.
    RunResult Depthrun(const std::string& data, const std::string& script, const std::string& args = "") {
        const fs::path scriptFile = dir / "run.script";
        std::ofstream(scriptFile, std::ios::trunc) << script;
        fs::create_directories(dir / data);
        const std::string cmd = Quote(DEPTHRUN_BINARY) + " --headless --seed 5 --ads init=never --data-dir " +
                                Quote((dir / data).string()) + " --trace " + Quote((dir / "trace.jsonl").string()) +
                                " --script " + Quote(scriptFile.string()) + " " + args;
        return e2e::Run(cmd, dir / "trace.jsonl", dir / "stderr.txt");
    }
    void Store(const std::string& data, const std::string& json) {
        fs::create_directories(dir / data);
        std::ofstream(dir / data / "settings.json", std::ios::trunc) << json;
    }
    Json Saved(const std::string& data) const { return Json::parse(ReadFile(dir / data / "settings.json")); }
    // Stage select once its wipe is over, drawn into `png`.
    std::string StageSelectShot(const std::string& data, const std::string& args) {
        const fs::path png = dir / "shot.png";
        fs::remove(png);
        const RunResult run = Depthrun(data, "until phase STAGE_SELECT\nwait 0.7\nscreenshot " + png.string() + "\nframes 1\n", args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return ReadFile(png);
    }
};

const char* const kPlayed = R"("is_showed_help": 1, "is_showed_help2": 1)";

// Level 1 the wrong way: right off the start piece into the needles, back to stage select.
const char* const kWrongRoute =
    "until phase STAGE_SELECT\nwait 0.6\ntap 100 500\nuntil phase PLAY timeout 2\nwait 0.3\n"
    "down 225 150\nframes 1\nmove 226 150\nwait 0.9\nup\nuntil phase ENTRY timeout 6\nuntil phase STAGE_SELECT timeout 2\n";

}  // namespace

TEST_F(Settings, ChosenInTheWindowTheyAreSavedAndInForceAfterARestart) {
    Store("data", std::string("{") + kPlayed + "}");
    // Every setting turned from its default, the language round to Japanese.
    const RunResult chosen = Depthrun("data",
                                      "until phase STAGE_SELECT\nwait 0.6\nclick SettingsButton\nframes 2\n"
                                      "expect window settings open\n"
                                      "click SettingsWindow/MusicToggle\nframes 2\nclick SettingsWindow/MotionToggle\nframes 2\n"
                                      "click SettingsWindow/LanguageButton\nframes 2\nclick SettingsWindow/LanguageButton\nframes 2\n"
                                      "click SettingsWindow/SoundToggle\nframes 2\nclick SettingsWindow/CloseButton\nframes 2\n"
                                      "expect window settings closed\nquit\n");
    ASSERT_EQ(chosen.exitCode, 0) << chosen.err;
    const Json saved = Saved("data");
    EXPECT_EQ(saved["music_on"], 0);
    EXPECT_EQ(saved["sound_on"], 0);
    EXPECT_EQ(saved["motion_reduced"], 1);
    EXPECT_EQ(saved["language"], "ja");
    EXPECT_FALSE(saved.contains("vibration_on"));  // no vibration here, so never touched
    // The clicks were heard until the sound went off with its own: the close button's was not.
    long long closedAt = -1;
    for (const Json& e : chosen.Of("window")) {
        if (e["name"] == "settings" && e["open"] == false) closedAt = e["frame"];
    }
    ASSERT_GT(closedAt, 0);
    EXPECT_FALSE(chosen.Of("se").empty());
    for (const Json& e : chosen.Of("se")) EXPECT_LT(e["frame"].get<long long>(), closedAt - 2) << e.dump();  // the sound toggle was clicked 2 frames before

    // The next start: a play to a death and back makes no sound at all.
    const RunResult played = Depthrun("data", kWrongRoute);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_FALSE(played.Of("dead").empty());
    EXPECT_TRUE(played.Of("se").empty()) << played.Of("se").front().dump();
    EXPECT_EQ(Saved("data")["sound_on"], 0);

    // The same play on a store without the settings sounds as it always has.
    Store("plain", std::string("{") + kPlayed + "}");
    const RunResult plain = Depthrun("plain", kWrongRoute);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_FALSE(plain.Of("se").empty());
}

// The saved language is the one the game starts in; --lang still wins over it.
TEST_F(Settings, TheSavedLanguageIsTheNextStartsAndLangStillWins) {
    Store("ja", std::string("{") + kPlayed + R"(, "language": "ja"})");
    Store("none", std::string("{") + kPlayed + R"(, "language": ""})");
    const std::string savedJapanese = StageSelectShot("ja", "--lang en");  // --lang wins
    const std::string english = StageSelectShot("none", "--lang en");
    EXPECT_EQ(savedJapanese, english);
    // Without --lang: the saved Japanese, as --lang ja shows it (the system's language here is
    // set to English, so the saved choice is what makes the difference).
    const std::string saved = [&] {
        const fs::path png = dir / "saved.png";
        const fs::path scriptFile = dir / "saved.script";
        std::ofstream(scriptFile) << "until phase STAGE_SELECT\nwait 0.7\nscreenshot " << png.string() << "\nframes 1\n";
        const std::string cmd = "LC_ALL=en_US.UTF-8 " + Quote(DEPTHRUN_BINARY) + " --headless --seed 5 --ads init=never --data-dir " +
                                Quote((dir / "ja").string()) + " --trace " + Quote((dir / "trace.jsonl").string()) + " --script " +
                                Quote(scriptFile.string());
        const RunResult run = e2e::Run(cmd, dir / "trace.jsonl", dir / "stderr.txt");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return ReadFile(png);
    }();
    const std::string japanese = StageSelectShot("none", "--lang ja");
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved, japanese);
    EXPECT_NE(saved, english);
}
