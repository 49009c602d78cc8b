// The real executable with damaged or missing resources: each fault is one clear message,
// and where the game can go on without the file it does.

#include <gtest/gtest.h>

#include "tests/e2e/E2eRun.h"
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Json = nlohmann::json;

using e2e::Quote;
using e2e::ReadFile;
using e2e::RunResult;

namespace {

// A copy of the game's resources in a scratch folder of this process, to damage.
struct ResourceFaults : e2e::ScratchTest {
    ResourceFaults() : ScratchTest("faults") {}
    fs::path resources;

    void SetUp() override {
        ScratchTest::SetUp();
        resources = dir / "resources";
        fs::copy(DEPTHRUN_RESOURCE_DIR, resources, fs::copy_options::recursive);
        // The help pages were seen: the bot starts playing at once.
        std::ofstream(dir / "data" / "settings.json") << R"({"is_showed_help": 1, "is_showed_help2": 1})";
    }

    // depthrun headless on the copied resources; `env` goes before the command.
    RunResult Depthrun(const std::string& args, const std::string& env = "") {
        const fs::path trace = dir / "trace.jsonl";
        const std::string cmd = env + " " + Quote(DEPTHRUN_BINARY) + " --headless --seed 1 --resources " +
                                Quote(resources.string()) + " --data-dir " + Quote((dir / "data").string()) +
                                " --trace " + Quote(trace.string()) + " " + args;
        return e2e::Run(cmd, trace, dir / "stderr.txt");
    }
    // A script of watching commands that ends the run, with a screenshot in play so that
    // every sprite on screen is drawn.
    std::string WatchScript() {
        const fs::path script = dir / "watch.script";
        std::ofstream(script) << "until phase PLAY timeout 5\nwait 3\nscreenshot " << (dir / "play.png").string()
                              << "\nframes 1\nwait 20\n";
        return "--script " + Quote(script.string());
    }
};

TEST_F(ResourceFaults, AMissingSpriteSheetAndSoundLogOneErrorEachAndTheBotPlaysOn) {
    fs::remove(resources / "Sprites" / "items.sprite");  // the diamond and the items
    fs::remove(resources / "Sounds" / "se_002.sfx");
    const RunResult run = Depthrun("--autoplay " + WatchScript());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> errors = run.Logged("error");
    ASSERT_EQ(errors.size(), 2u) << run.err;
    int sprite = 0;
    int sound = 0;
    for (const std::string& text : errors) {
        sprite += text.find("Sprites/items.sprite") != std::string::npos && text.find("missing") != std::string::npos;
        sound += text.find("Sounds/se_002") != std::string::npos && text.find("silent") != std::string::npos;
    }
    EXPECT_EQ(sprite, 1) << errors[0] << "\n" << errors[1];
    EXPECT_EQ(sound, 1) << errors[0] << "\n" << errors[1];
    // It played on, past the first depths, and drew a frame of play.
    EXPECT_TRUE(run.Has("depth", "depth", 2));
    EXPECT_EQ(ReadFile(dir / "play.png").substr(1, 3), "PNG");
    EXPECT_TRUE(run.Has("end", "reason", "script"));
}

TEST_F(ResourceFaults, WithoutAnyFontEachFamilyIsReportedOnceAndTheRunGoesOn) {
    // fontconfig reads this configuration instead of the system's: no font folders at all.
    const fs::path config = dir / "fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                             "<fontconfig></fontconfig>\n";
    // A fresh start: the first tap opens the help, whose pages are Japanese text.
    fs::remove(dir / "data" / "settings.json");
    const fs::path script = dir / "shots.script";
    std::ofstream(script) << "until phase STAGE_SELECT\nwait 0.7\nscreenshot " << (dir / "select.png").string()
                          << "\nframes 1\ntap 100 400\nwait 1\nexpect window help open\nscreenshot "
                          << (dir / "help.png").string() << "\nframes 2\n";
    const RunResult run = Depthrun("--lang ja --script " + Quote(script.string()), "FONTCONFIG_FILE=" + Quote(config.string()));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> errors = run.Logged("error");
    ASSERT_EQ(errors.size(), 2u) << run.err;  // Latin, then Japanese
    EXPECT_NE(errors[0].find("no Latin font found through fontconfig"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("no Japanese font found through fontconfig"), std::string::npos) << errors[1];
    EXPECT_EQ(ReadFile(dir / "help.png").substr(1, 3), "PNG");
}

TEST_F(ResourceFaults, ATruncatedTableStopsAtStartUpWithOneMessage) {
    struct Case {
        const char* file;
        std::size_t keep;  // bytes left of the file
        const char* message;
    };
    const Case cases[] = {
        {"stage_data.json", 9000, "depthrun: Masters/stage_data: not valid JSON\n"},
        {"stage_info.json", 700, "depthrun: Masters/stage_info: not valid JSON\n"},
        {"stage_info.json", 0, "depthrun: Masters/stage_info: not valid JSON\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " cut to " + std::to_string(c.keep) + " bytes");
        fs::remove_all(resources);
        fs::copy(DEPTHRUN_RESOURCE_DIR, resources, fs::copy_options::recursive);
        const fs::path table = resources / "Masters" / c.file;
        const std::string whole = ReadFile(table);
        ASSERT_GT(whole.size(), c.keep);
        std::ofstream(table, std::ios::binary | std::ios::trunc) << whole.substr(0, c.keep);
        const RunResult run = Depthrun("--max-seconds 1");
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(run.err, c.message);
        EXPECT_TRUE(run.trace.empty());
    }
}

TEST_F(ResourceFaults, AResourceThatIsNotARegularFileIsSaidSoWithoutWaitingOnIt) {
    // Opening a FIFO to read would wait for a writer; the game looks at it without waiting.
    struct Case {
        const char* file;  // under the resources
        bool fifo;         // else a link to /dev/null, a device
        int exitCode;
        const char* message;  // standard error's first line (exit 3), or the one error logged
    };
    const Case cases[] = {
        {"Masters/stage_info.json", true, 3, "depthrun: Masters/stage_info: it is a FIFO, not a regular file"},
        {"Masters/stage_data.json", false, 3, "depthrun: Masters/stage_data: it is a device, not a regular file"},
        {"Sprites/items.sprite", true, 0, "items.sprite: it is a FIFO, not a regular file; drawing a placeholder."},
        {"Sounds/se_002.sfx", false, 0, "se_002.sfx: it is a device, not a regular file; it stays silent."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fs::remove_all(resources);
        fs::copy(DEPTHRUN_RESOURCE_DIR, resources, fs::copy_options::recursive);
        const fs::path file = resources / c.file;
        fs::remove(file);
        if (c.fifo) {
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        } else {
            fs::create_symlink("/dev/null", file);
        }
        const RunResult run = Depthrun("--max-seconds 1", "timeout -s KILL 60");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        if (c.exitCode != 0) {
            EXPECT_EQ(run.err, std::string(c.message) + "\n");
            continue;
        }
        const std::vector<std::string> errors = run.Logged("error");
        ASSERT_EQ(errors.size(), 1u) << run.err;
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    }
}

}  // namespace
