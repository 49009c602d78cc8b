// The real executable, run headless: traces, exit codes, and what survives between runs.

#include <gtest/gtest.h>

#include "tests/e2e/E2eRun.h"
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Json = nlohmann::json;

using e2e::Quote;
using e2e::ReadFile;
using e2e::RunResult;

namespace {

// Drives the built game from outside and judges it by what a user or tool could see: exit status,
// standard error, the JSON lines of the trace, and the files left in the data folder. A test that
// needs a starting state writes settings.json first, runs the game with a script or the bot, then
// filters the trace by event kind and checks frames, times and order. The windowed tests build
// their own commands, because the helper here passes --headless. Runs in one test share the
// scratch folder, which is how progress carries over from one to the next.
struct E2e : e2e::ScratchTest {
    E2e() : ScratchTest("e2e") {}

    // Runs depthrun headless with the given extra arguments and a trace file.
    RunResult Depthrun(const std::string& args) {
        // A run without --data-dir gets a per-user folder of the test's own: not the machine's
        // (whose lock another test's run may hold at the same moment).
        const std::string cmd = "XDG_DATA_HOME=" + Quote((dir / "home").string()) + " " + Quote(DEPTHRUN_BINARY) +
                                " --headless --seed 1 --trace " + Quote((dir / "trace.jsonl").string()) + " " + args;
        // The trace path appears twice, in the command's --trace and here, and the two must stay
        // the same: the events that tests read from the result come from the file the game was
        // told to write.
        return e2e::Run(cmd, dir / "trace.jsonl", dir / "stderr.txt");
    }
    // Names a script kept beside the tests. The path is joined first and quoted whole, since the
    // result is pasted into a shell command.
    std::string Script(const std::string& name) { return "--script " + Quote(std::string(DEPTHRUN_E2E_DIR) + "/" + name); }
    // Gives the same folder at each call within a test, so two runs that both pass it share
    // settings.json and analytics.jsonl. A run without it falls back to the XDG_DATA_HOME set in
    // Depthrun.
    std::string DataDir() { return "--data-dir " + Quote((dir / "data").string()); }
    fs::path WriteScript(const std::string& text) {
        const fs::path p = dir / "inline.script";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned. Each call replaces inline.script, so a run must be over before the
        // next script is written.
        std::ofstream(p) << text;
        return p;
    }
};

}  // namespace

TEST_F(E2e, AFreshRunEntersThenSelectsLevelOne) {
    const RunResult run = Depthrun(Script("fresh_start.script") + " " + DataDir());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Stops here if the trace is too short, because the checks below index its first five events
    // directly.
    ASSERT_GE(run.trace.size(), 5u);
    // The loading scene's frame comes first; the main scene runs from frame 2.
    EXPECT_EQ(run.trace[0], Json::parse(R"({"frame":2,"t":0.033333,"ev":"level","level":1})"));
    EXPECT_EQ(run.trace[1]["ev"], "depth");
    EXPECT_EQ(run.trace[2], Json::parse(R"({"frame":2,"t":0.033333,"ev":"phase","phase":"ENTRY"})"));
    // A fresh store gains the current level, and the frame that changed it saves it.
    EXPECT_EQ(run.trace[3], Json::parse(R"({"frame":2,"t":0.033333,"ev":"save"})"));
    // Times are frame numbers over 60 fps: frame 2 is 2/60 = 0.033333 and frame 3 is 3/60 = 0.05.
    // STAGE_SELECT therefore has to follow ENTRY by exactly one frame.
    EXPECT_EQ(run.trace[4], Json::parse(R"({"frame":3,"t":0.05,"ev":"phase","phase":"STAGE_SELECT"})"));
    EXPECT_EQ(run.Of("end").back()["reason"], "script");
    EXPECT_TRUE(run.Of("analytics").empty());
}

TEST_F(E2e, ASecondRunOnTheSameDataFolderKeepsTheProgress) {
    // The first run finds levels the table no longer has: it plays on the last one and saves
    // that, and its first tap shows the help. The second run starts there and plays at once.
    fs::create_directories(dir / "data");
    // Both stored levels lie beyond the table's last, 20, and both must come back as 20. Only
    // is_showed_help2 is set, so the first help is still due.
    std::ofstream(dir / "data" / "settings.json") << R"({"current_level": 40, "unlocked_level": 30, "is_showed_help2": 1})";
    // The level is checked inside the script, before anything is tapped. The tap opens the help
    // instead of starting play, so three frames later the phase must still be STAGE_SELECT.
    const fs::path firstScript = WriteScript(
        "until phase STAGE_SELECT timeout 1\nexpect level 20\nwait 0.6\ntap 100 400\nframes 3\nexpect phase STAGE_SELECT\n");
    const RunResult first = Depthrun("--script " + Quote(firstScript.string()) + " " + DataDir());
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_FALSE(first.Of("save").empty());

    const RunResult second = Depthrun(Script("returning_player.script") + " " + DataDir());
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.trace[0]["level"], 20);
    const auto analytics = second.Of("analytics");
    // One event over the whole second run. Its level shows that the value brought back into range,
    // not the stored 40, is what play uses.
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(analytics[0]["params"]["level"], 20);
    const Json saved = Json::parse(ReadFile(dir / "data" / "settings.json"));
    EXPECT_EQ(saved["current_level"], 20);
    EXPECT_EQ(saved["unlocked_level"], 20);
    // The analytics record keeps both runs' events in one file.
    EXPECT_NE(ReadFile(dir / "data" / "analytics.jsonl").find("\"gameStart\""), std::string::npos);
}

TEST_F(E2e, ACorruptSettingsStoreIsKeptAsideAndPlayStartsFromDefaults) {
    fs::create_directories(dir / "data");
    // The object is cut off after a comma, so it is not valid JSON. The run must still exit with 0
    // on the same script that a fresh start uses, and the damaged text must survive under another
    // name.
    std::ofstream(dir / "data" / "settings.json") << "{\"current_level\": 7,";
    const RunResult run = Depthrun(Script("fresh_start.script") + " " + DataDir());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::exists(dir / "data" / "settings.json.unreadable"));
    bool logged = false;
    for (const Json& e : run.Of("log")) logged |= e["severity"] == "error" && e["text"].get<std::string>().find("cannot be read") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(E2e, ScriptErrorsAndFailedExpectationsGiveTheLineAndTheStatus) {
    const RunResult bad = Depthrun("--script " + Quote(WriteScript("frames 1\nwait soon\n").string()));
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("inline.script: 2: wait needs seconds"), std::string::npos) << bad.err;
    EXPECT_TRUE(bad.trace.empty());

    // This script parses, so the game runs and the failure comes from the state it finds. The
    // trace then has an end event whose reason tells this apart from a normal finish.
    const RunResult failed = Depthrun("--script " + Quote(WriteScript("until phase STAGE_SELECT\nexpect phase PLAY\n").string()));
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_NE(failed.err.find(":2: expect phase PLAY: found STAGE_SELECT"), std::string::npos) << failed.err;
    EXPECT_EQ(failed.Of("end").back()["reason"], "script-failed");

    // Nothing taps, so the phase rests at STAGE_SELECT and PLAY cannot come. The message has to
    // name the phase that was found, not just report the timeout.
    const RunResult timeout = Depthrun("--script " + Quote(WriteScript("until phase PLAY timeout 0.5\n").string()));
    EXPECT_EQ(timeout.exitCode, 1);
    EXPECT_NE(timeout.err.find("timed out; the phase is STAGE_SELECT"), std::string::npos) << timeout.err;
}

TEST_F(E2e, MaxSecondsEndsARunInGameTime) {
    const RunResult run = Depthrun("--max-seconds 2 --fps 30");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Json end = run.Of("end").back();
    EXPECT_EQ(end["reason"], "max-seconds");
    // 2 s at 30 fps is 60 frames. The limit counts game time, so the result does not depend on how
    // fast the machine runs.
    EXPECT_EQ(end["frame"], 60);
}

TEST_F(E2e, FaultyTablesStopAtStartUpWithOneMessage) {
    const fs::path resources = dir / "resources";
    fs::copy(DEPTHRUN_RESOURCE_DIR, resources, fs::copy_options::recursive);
    // Leaves a table that is valid JSON but has only key 10001. Level 1 also needs its depth 2,
    // key 10002, so the fault lies in the content and not in the syntax.
    std::ofstream(resources / "Masters" / "stage_data.json") << R"({"ary": [{"key": 10001, "category": 2, "number": 1}]})";
    const RunResult run = Depthrun("--resources " + Quote(resources.string()) + " --max-seconds 1");
    EXPECT_EQ(run.exitCode, 3);
    // Compares the whole of standard error, so a second message or an extra line fails the test as
    // well.
    EXPECT_EQ(run.err, "depthrun: Masters/stage_data: key 10002: missing: level 1 reaches depth 2\n");
    EXPECT_TRUE(run.trace.empty());
}

TEST_F(E2e, BadCommandLinesAreRefused) {
    for (const char* args : {"--fps 0", "--ads fill=2", "--screen wide", "--nonsense"}) {
        const RunResult run = Depthrun(args);
        EXPECT_EQ(run.exitCode, 2) << args;
        // rfind with position 0 can match only at the very start, which makes this a prefix test:
        // the message must begin with the program's name.
        EXPECT_EQ(run.err.rfind("depthrun: ", 0), 0u) << run.err;
    }
}

TEST_F(E2e, TheSettingsStoreSurvivesAKillDuringRepeatedSaves) {
    // A fixed seed repeats the same series of delays from run to run, so a failing round can be
    // tried again.
    std::mt19937 random(7);
    int lastCounter = 0;
    for (int round = 0; round < 12; ++round) {
        const std::string cmd = Quote(SETTINGS_HAMMER) + " " + Quote((dir / "data").string());
        // exec replaces the shell that popen starts with the program itself, so pclose waits for
        // the very process that gets killed.
        FILE* child = popen(("exec " + cmd).c_str(), "r");
        ASSERT_NE(child, nullptr);
        char pid[32] = {};
        ASSERT_NE(std::fgets(pid, sizeof pid, child), nullptr);  // the loop is saving
        // Waits between 0 and 20 ms, so that over the rounds the kill lands at different points of
        // a save.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
        ::kill(static_cast<pid_t>(std::atol(pid)), SIGKILL);
        pclose(child);
        const std::string text = ReadFile(dir / "data" / "settings.json");
        // With exceptions turned off, parse returns a discarded value for bad JSON. The assertion
        // can then name the round in which the store was torn.
        const Json store = Json::parse(text, nullptr, false);
        ASSERT_FALSE(store.is_discarded()) << "torn store after round " << round;
        const int counter = store["counter"].get<int>();
        // Equal is allowed, since the kill may come before a new save is complete. A lower value
        // would mean that a finished save was lost.
        EXPECT_GE(counter, lastCounter);
        // The payload's length is tied to the counter, so a store mixed from two saves shows up
        // even if it parses. A counter of 1000, for example, needs 4096 + 1000 % 997 = 4099
        // characters.
        EXPECT_EQ(store["payload"].get<std::string>().size(), static_cast<std::size_t>(4096 + counter % 997));
        lastCounter = counter;
    }
    EXPECT_GT(lastCounter, 12);
}

TEST_F(E2e, TheBotClearsEveryLevelThroughThePointer) {
    // The help pages were seen: the bot starts each level with one tap.
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "settings.json") << R"({"is_showed_help": 1, "is_showed_help2": 1})";
    const RunResult run = Depthrun("--autoplay --max-seconds 1500 " + DataDir());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<int> cleared;
    for (const Json& e : run.Of("analytics")) {
        if (e["name"] == "gameClear") cleared.push_back(e["params"]["level"].get<int>());
    }
    // The bot may clear more than 20 levels in the time given, so more is accepted. The assertion
    // also guards the indexing below, which checks that the first 20 clears are levels 1 to 20 in
    // order.
    ASSERT_GE(cleared.size(), 20u);
    for (int level = 1; level <= 20; ++level) EXPECT_EQ(cleared[static_cast<std::size_t>(level - 1)], level);
    EXPECT_TRUE(run.Of("dead").empty()) << "the safe route ended in needles";
    for (const Json& e : run.Of("log")) EXPECT_NE(e["severity"], "error") << e.dump();
    // Each level's depths were passed one after another, up to its end piece.
    EXPECT_EQ(run.Of("depth").size() >= 2u * 20u, true);
}

TEST_F(E2e, ScriptsMayOnlyWatchWhileTheBotPlays) {
    // The wait is allowed beside the bot and the tap is not, because both would use the pointer.
    // The script is refused with status 2, as a badly written one is.
    const RunResult run = Depthrun("--autoplay --script " + Quote(WriteScript("wait 1\ntap 10 10\n").string()));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("with --autoplay a script may only wait"), std::string::npos) << run.err;
}

TEST_F(E2e, AHeadlessScreenshotIsAPngOfTheScreen) {
    const fs::path png = dir / "shot.png";
    // The screenshot line only asks for the image; the frames line after it gives the run a frame
    // in which to draw and write it. The screen size here must match the width and height checked
    // below.
    const RunResult run = Depthrun("--screen 360x640 --lang ja --script " +
                                   Quote(WriteScript("until phase STAGE_SELECT\nwait 0.7\nscreenshot " + png.string() + "\nframes 1\n").string()));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string bytes = ReadFile(png);
    // A PNG starts with an 8-byte signature and a 25-byte IHDR chunk, 33 bytes together. Being
    // longer than that makes the reads at offsets 16 to 23 valid.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    // PNG stores numbers with the high byte first. The step through unsigned char matters where
    // char is signed: a byte of 0x80 or more would otherwise widen with its upper bits set and
    // spoil the sum. The width 360 is the bytes 0, 0, 1, 104, since 256 + 104 = 360.
    const auto be32 = [&bytes](std::size_t at) {
        return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
               static_cast<unsigned char>(bytes[at + 3]);
    };
    EXPECT_EQ(be32(16), 360u);  // IHDR width and height
    EXPECT_EQ(be32(20), 640u);
}

TEST_F(E2e, TheWindowedBuildRunsWithoutADisplay) {
    const fs::path png = dir / "window.png";
    const fs::path trace = dir / "window.jsonl";
    // SDL takes its video and audio drivers from these variables, so the real window path runs on
    // a machine with neither a screen nor a sound device.
    const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + Quote(DEPTHRUN_BINARY) + " --max-seconds 1 " +
                            DataDir() + " --trace " + Quote(trace.string()) + " --script " +
                            Quote(WriteScript("until phase STAGE_SELECT\nscreenshot " + png.string() + "\nframes 2\n").string()) +
                            " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_NE(ReadFile(trace).find("\"STAGE_SELECT\""), std::string::npos);
    EXPECT_EQ(ReadFile(png).substr(1, 3), "PNG");
}

TEST_F(E2e, AWindowWithoutVsyncRunsAtTheDisplaysRateNotFlatOut) {
    // The offscreen driver has no display to wait for: before pacing it drew about 2 000
    // frames a second. Now about 60 (its display gives no rate), bounded generously.
    const fs::path trace = dir / "paced.jsonl";
    // Must equal the --max-seconds in the command below, since the frame limit is worked out from
    // it.
    const double seconds = 3.0;
    const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + Quote(DEPTHRUN_BINARY) + " --max-seconds 3 " +
                            DataDir() + " --trace " + Quote(trace.string()) + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::istringstream lines(ReadFile(trace));
    long long frames = -1;
    bool saidSo = false;
    for (std::string line; std::getline(lines, line);) {
        const Json e = Json::parse(line);
        if (e["ev"] == "end") frames = e["frame"].get<long long>();
        // The kind is tested first because other events need not have a text, and operator[] on a
        // const Json requires the key to exist.
        if (e["ev"] == "log" && e["text"] == "No vsync: frames are paced at 60 Hz.") saidSo = true;
    }
    ASSERT_GT(frames, 0);
    // The bound is 2 * 60 * 3 = 360 frames. Paced frames come to about 180, and unpaced ones at 2
    // 000 a second would be about 6 000, so a slow or busy machine does not upset the result.
    EXPECT_LT(frames, 2 * 60 * seconds);
    EXPECT_TRUE(saidSo);
}

TEST_F(E2e, TheWindowOpensWhereThePlayerLeftItFittedToTheDisplay) {
    // The offscreen driver's one display is 1024x768. A store without the keys opens the
    // default size centred (shrunk to the display's height); a saved place half off the
    // display is moved inside, and fullscreen is kept; the run saves what it ended with.
    struct Case {
        const char* stored;
        Json saved;
    };
    // Centring gives x = (1024 - 450) / 2 = 287. The second window is pushed back to 1024 - 500 =
    // 524 and 768 - 600 = 168. The third lies wholly off the display, so it keeps its size but is
    // centred at 262, 84. The last two hold extreme numbers and wrong types, which count as no
    // stored value at all.
    const Case cases[] = {
        {R"({})", Json::parse(R"({"window_w": 450, "window_h": 768, "window_x": 287, "window_y": 0, "fullscreen": 0})")},
        {R"({"window_w": 500, "window_h": 600, "window_x": 900, "window_y": 500, "fullscreen": 1})",
         Json::parse(R"({"window_w": 500, "window_h": 600, "window_x": 524, "window_y": 168, "fullscreen": 1})")},
        {R"({"window_w": 500, "window_h": 600, "window_x": 99999, "window_y": 5, "fullscreen": 0})",
         Json::parse(R"({"window_w": 500, "window_h": 600, "window_x": 262, "window_y": 84, "fullscreen": 0})")},
        {R"({"window_w": -2147483648, "window_h": 2147483647, "window_x": 2147483647, "window_y": -2147483648, "fullscreen": -1})",
         Json::parse(R"({"window_w": 450, "window_h": 768, "window_x": 287, "window_y": 0, "fullscreen": 0})")},
        {R"({"window_w": "wide", "window_h": null, "window_x": 1e308, "window_y": [1], "fullscreen": true})",
         Json::parse(R"({"window_w": 450, "window_h": 768, "window_x": 287, "window_y": 0, "fullscreen": 0})")},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / "data" / "settings.json") << c.stored;
        const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + Quote(DEPTHRUN_BINARY) +
                                " --max-seconds 0.2 " + DataDir() + " > /dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << c.stored;
        const Json saved = Json::parse(ReadFile(dir / "data" / "settings.json"));
        // Goes through the expected keys only, so other settings that the run saves in the same
        // file do not matter.
        for (const auto& [key, value] : c.saved.items()) EXPECT_EQ(saved[key], value) << c.stored << " " << key;
    }
}

TEST_F(E2e, LevelOnePlayedByHandClearsAndUnlocksLevelTwo) {
    const RunResult run = Depthrun(Script("level1_clear.script") + " --ads init=never " + DataDir());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> phases;
    for (const Json& e : run.Of("phase")) phases.push_back(e["phase"]);
    // Compares the full list, so an extra phase fails as much as a missing one. The second ENTRY
    // is the start of level 2.
    EXPECT_EQ(phases, (std::vector<std::string>{"ENTRY", "STAGE_SELECT", "PLAY", "CLEAR", "ENTRY", "STAGE_SELECT"}));
    const auto analytics = run.Of("analytics");
    ASSERT_EQ(analytics.size(), 2u);
    EXPECT_EQ(analytics[1]["name"], "gameClear");
    EXPECT_EQ(run.Of("level").back()["level"], 2);
    EXPECT_TRUE(run.Of("dead").empty());
    const Json saved = Json::parse(ReadFile(dir / "data" / "settings.json"));
    EXPECT_EQ(saved["unlocked_level"], 2);
    // The clear alone raises only unlocked_level; current_level follows at the next entry. The
    // script therefore has to run on past the second ENTRY for both to be 2.
    EXPECT_EQ(saved["current_level"], 2);
}

TEST_F(E2e, TheWrongRouteEndsInNeedlesAndAGameOver) {
    const RunResult run = Depthrun(Script("level1_wrong_route.script") + " --ads init=never " + DataDir());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.Of("dead").size() >= 1, true);
    const long long dead = run.Of("dead")[0]["frame"].get<long long>();  // the needle's frame: the play handler sees it then
    long long wipe = -1;
    for (const Json& e : run.Of("se")) {
        // Sound 13 counts only after the death, and the loop stops at the first such one, so the
        // same sound elsewhere in the run cannot shift the measurement.
        if (e["id"] == 13 && e["frame"].get<long long>() > dead) {
            wipe = e["frame"].get<long long>();
            break;
        }
    }
    EXPECT_EQ(wipe, dead + 60);  // 1 s at 60 fps
    long long entry = -1;
    for (const Json& e : run.Of("phase")) {
        if (e["phase"] == "ENTRY" && e["frame"].get<long long>() > dead) entry = e["frame"].get<long long>();
    }
    // 2.08 s is 124.8 frames, so the time has passed at frame 125 after the death, and the entry
    // comes one frame later, at 126.
    EXPECT_EQ(entry, dead + 126);  // requested once 2.08 s have passed, entered a frame later
    const auto analytics = run.Of("analytics");
    ASSERT_EQ(analytics.size(), 2u);
    EXPECT_EQ(analytics[1]["params"], Json::parse(R"({"level":1,"depth":0,"continue_count":0,"is_continued":false})"));
}

// Level 1's start piece shows its needles 5 rows down the wrong chute: the fallen body stops on
// them, in view of the shortest game area (7 units below the start), and dies there once, with
// one death sound, until the game is over.
TEST_F(E2e, OnLevelOneTheWrongChuteKillsOnceAndInView) {
    const RunResult run = Depthrun(Script("level1_wrong_route.script") + " --ads init=never " + DataDir());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dead = run.Of("dead");
    ASSERT_EQ(dead.size(), 1u) << "the body fell on to more needles";
    constexpr float kStartY = -89.0f;  // level 1's start point
    // With the start at -89 the body must die between -96 and -89: below where it began, yet still
    // inside the shortest view.
    EXPECT_GT(dead[0]["y"].get<float>(), kStartY - 7.0f);
    EXPECT_LT(dead[0]["y"].get<float>(), kStartY);
    const auto sounds = run.Of("se");
    const auto deathSounds = std::count_if(sounds.begin(), sounds.end(), [](const Json& e) { return e["id"] == 4; });
    EXPECT_EQ(deathSounds, 1);
}

TEST_F(E2e, OnlyAPressOnTheCharacterJumps) {
    const RunResult run = Depthrun(Script("jump_on_player.script") + " --ads init=never " + DataDir());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<long long> hops;  // the sound of leaving the ground
    for (const Json& e : run.Of("se")) {
        if (e["id"] == 3) hops.push_back(e["frame"].get<long long>());
    }
    // The script presses twice and only the press on the character may make a hop, so one sound is
    // the proof. The frame check below tells which press it was.
    ASSERT_EQ(hops.size(), 1u);
    long long tapPlayer = 0;  // the frame after the second tap's press: a full second after the first
    for (const Json& e : run.Of("phase")) {
        // The sum has to agree with the waits in jump_on_player.script. If PLAY begins at frame
        // 100, the expected frame is 173, and a hop from 170 to 176 passes.
        if (e["phase"] == "PLAY") tapPlayer = e["frame"].get<long long>() + 36 + 1 + 36;
    }
    EXPECT_NEAR(static_cast<double>(hops[0]), static_cast<double>(tapPlayer), 3.0);
}

namespace {
// A returning player on level 3 (one continue allowed), help pages seen.
void PrepareLevel3(const fs::path& data, int adPoints = 0) {
    fs::create_directories(data);
    // The text stops after the last key on purpose: adPoints and the closing brace complete the
    // object, so the default ends it with "add_point": 0.
    std::ofstream(data / "settings.json") << R"({"current_level": 3, "unlocked_level": 3, "is_showed_help": 1, "is_showed_help2": 1, "add_point": )"
                                         << adPoints << "}";
}

// Lists the phase names in trace order, so that a test can compare the whole path of a run at
// once.
std::vector<std::string> Phases(const RunResult& run) {
    std::vector<std::string> out;
    for (const Json& e : run.Of("phase")) out.push_back(e["phase"]);
    return out;
}
}  // namespace

TEST_F(E2e, ClosingTheContinueWindowEndsThePlayOnTheSameLevel) {
    PrepareLevel3(dir / "data");
    const RunResult run = Depthrun(Script("continue_close.script") + " --ads init=never " + DataDir());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Phases(run), (std::vector<std::string>{"ENTRY", "STAGE_SELECT", "PLAY", "CONTINUE", "ENTRY", "STAGE_SELECT"}));
    // at throws when there was no death, which fails the test instead of reading an element that
    // is not there.
    const long long dead = run.Of("dead").at(0)["frame"].get<long long>();
    long long continued = -1;
    for (const Json& e : run.Of("phase")) {
        if (e["phase"] == "CONTINUE") continued = e["frame"].get<long long>();
    }
    EXPECT_EQ(continued, dead + 61);  // one second after the death was seen, entered a frame later
    const auto analytics = run.Of("analytics");
    ASSERT_EQ(analytics.size(), 2u);
    EXPECT_EQ(analytics[1]["params"], Json::parse(R"({"level":3,"depth":0,"continue_count":0,"is_continued":false})"));
    const auto windows = run.Of("window");
    ASSERT_GE(windows.size(), 2u);
    EXPECT_EQ(windows[0]["name"], "continue");
}

TEST_F(E2e, WithoutAnAdTheErrorMessageShowsAndTheContinueWindowStays) {
    PrepareLevel3(dir / "data");
    const RunResult run = Depthrun(Script("continue_no_ad.script") + " --ads fill=0 " + DataDir());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    bool messageOpened = false;
    for (const Json& e : run.Of("window")) messageOpened |= e["name"] == "message" && e["open"] == true;
    EXPECT_TRUE(messageOpened);
}

TEST_F(E2e, ARewardedAdBuysTheContinueAndPlayGoesOn) {
    PrepareLevel3(dir / "data");
    // The ad gives its reward and lasts 2 s. These settings decide the event order checked below,
    // and the closed event must come after the reward.
    const RunResult run = Depthrun(Script("continue_by_ad.script") + " --ads init=0.1,fill=1,load=0.1,length=2,reward=1 " + DataDir());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Phases(run), (std::vector<std::string>{"ENTRY", "STAGE_SELECT", "PLAY", "CONTINUE", "PLAY"}));
    std::vector<std::string> rewarded;
    for (const Json& e : run.Of("ad")) {
        if (e["kind"] == "rewarded") rewarded.push_back(e["what"]);
    }
    // Rewarded events that come before the opening are skipped, so only the order from the opening
    // onwards is compared.
    const auto opening = std::find(rewarded.begin(), rewarded.end(), "opening");
    ASSERT_NE(opening, rewarded.end());
    EXPECT_EQ(std::vector<std::string>(opening, opening + 3), (std::vector<std::string>{"opening", "reward", "closed"}));
    const auto analytics = run.Of("analytics");
    ASSERT_EQ(analytics.size(), 2u);
    EXPECT_EQ(analytics[1]["params"], Json::parse(R"({"level":3,"depth":0,"continue_count":0,"is_continued":true})"));
    // The game stood still while the ad was open: no game time passed between opening and closing.
    double openedAt = -1;
    // The two start values differ on purpose: if neither event turned up, the equality at the end
    // would still fail.
    double closedAt = -2;
    for (const Json& e : run.Of("ad")) {
        if (e["kind"] == "rewarded" && e["what"] == "opening") openedAt = e["t"].get<double>();
        if (e["kind"] == "rewarded" && e["what"] == "closed") closedAt = e["t"].get<double>();
    }
    EXPECT_EQ(openedAt, closedAt);
}

TEST_F(E2e, AClearWithoutAnInterstitialReturnsFiveSecondsLater) {
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "settings.json") << R"({"is_showed_help": 1, "is_showed_help2": 1, "add_point": 0})";
    const RunResult run = Depthrun("--autoplay --max-seconds 15 --ads init=never " + DataDir());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    double clear = -1;
    double entry = -1;
    for (const Json& e : run.Of("phase")) {
        // Takes the first CLEAR and then the first ENTRY after it. The ENTRY at the start of the
        // run is passed over because no clear has been seen yet, and later levels change neither
        // value.
        if (e["phase"] == "CLEAR" && clear < 0) clear = e["t"].get<double>();
        if (e["phase"] == "ENTRY" && clear >= 0 && entry < 0) entry = e["t"].get<double>();
    }
    ASSERT_GE(clear, 0);
    EXPECT_NEAR(entry - clear, 6.08, 0.05);  // the wipe at 5.0 s, entry requested at 6.08 s after the contact
    EXPECT_TRUE(run.Of("ad").empty());
}

TEST_F(E2e, TheFirstClearOnAFreshInstallShowsAnInterstitialWhileTheGameStandsStill) {
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "settings.json") << R"({"is_showed_help": 1, "is_showed_help2": 1})";
    const RunResult run = Depthrun("--autoplay --max-seconds 20 --ads init=0.5,fill=1,load=0.2,length=3 " + DataDir());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Json* opening = nullptr;
    const Json* closed = nullptr;
    // Kept in a variable because opening and closed point into it; they would dangle if the loop
    // ran over a temporary.
    const auto ads = run.Of("ad");
    for (const Json& e : ads) {
        if (e["kind"] == "interstitial" && e["what"] == "opening" && !opening) opening = &e;
        if (e["kind"] == "interstitial" && e["what"] == "closed" && opening && !closed) closed = &e;
    }
    ASSERT_TRUE(opening && closed);
    EXPECT_EQ((*opening)["t"], (*closed)["t"]);                                      // game time stood still
    // Frame numbers go on while game time stands still, so the ad's length shows only in frames: 3
    // s * 60 = 180.
    EXPECT_NEAR((*closed)["frame"].get<double>() - (*opening)["frame"].get<double>(), 180.0, 2.0);  // 3 s of frames
    double clear = -1;
    for (const Json& e : run.Of("phase")) {
        if (e["phase"] == "CLEAR" && clear < 0) clear = e["t"].get<double>();
    }
    EXPECT_NEAR((*opening)["t"].get<double>() - clear, 4.6, 0.05);
}
