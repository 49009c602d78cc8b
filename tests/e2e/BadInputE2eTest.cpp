// Bad input tried as an attacker would, on the real executable: hand-made files in the data
// folder and in the resources, and extreme options. Each ends in a clear message and a game
// that runs on and ends normally (or exit status 2 for an option), never in an abort, a hang
// or a sanitizer report (the sanitizer build runs these on its own binary).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/E2eRun.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

using e2e::Quote;
using e2e::ReadFile;

namespace {

// U+FFFD, which the trace writes for a byte that is not UTF-8.
const std::string kReplacement = "\xEF\xBF\xBD";

// Adds to the shared run result what these cases judge: Depthrun fills it, and RunCases and the
// tests read it through these two helpers.
struct Outcome : e2e::RunResult {
    int unparsedLines = 0;  // trace lines that are not JSON (a write cut short by a crash)

    // Warnings and errors, in order.
    std::vector<std::string> Problems() const {
        // Warnings stand before errors whatever their order in the trace. RunCases doesn't mind,
        // since it looks for each expected text in the whole list.
        std::vector<std::string> lines = Logged("warning");
        for (const std::string& e : Logged("error")) lines.push_back(e);
        return lines;
    }
    // How many events of kind `ev` carry `field` with exactly `value`. The contains test must come
    // first: the events are const, and reading a missing key of a const Json with [] is undefined.
    int Count(const std::string& ev, const std::string& field, const Json& value) const {
        int n = 0;
        for (const Json& e : Of(ev)) n += e.contains(field) && e[field] == value;
        return n;
    }
};

// The fixture works on copies under the scratch folder, so a case may damage any file of `data` or
// `resources` without touching the real resources.
struct BadInput : e2e::ScratchTest {
    BadInput() : ScratchTest("bad") {}
    fs::path data;
    fs::path resources;

    // The base set-up comes first because Fresh builds its paths under `dir`. The tests that don't
    // go through RunCases use the folders made here.
    void SetUp() override {
        ScratchTest::SetUp();
        Fresh();
    }

    // An undamaged copy of the resources and a data folder whose player has seen the help.
    void Fresh() {
        data = dir / "data";
        // Removed whole, so that nothing of the case before remains, such as a .unreadable or .tmp
        // file. A link in the folder is removed itself, not what it points to.
        fs::remove_all(data);
        resources = dir / "resources";
        fs::remove_all(resources);
        fs::create_directories(data);
        // The old copy must be gone by now: without an overwrite option, fs::copy fails on a file
        // that already exists.
        fs::copy(DEPTHRUN_RESOURCE_DIR, resources, fs::copy_options::recursive);
        Store(R"({"is_showed_help": 1, "is_showed_help2": 1})");
    }
    // Replaces the whole store, so a case that still wants the help skipped has to give those keys
    // itself.
    void Store(const std::string& text) { Write(data / "settings.json", text); }
    static void Write(const fs::path& file, const std::string& text) {
        // Removing the old name first means that the text goes into a new file. Opening a link
        // would write to its target, and opening a FIFO would wait for a reader.
        fs::remove(file);
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // game starts. Binary mode keeps bytes such as 0xFF and the exact length.
        std::ofstream(file, std::ios::binary) << text;
    }
    // Changes the first occurrence only, and leaves the number of lines as it was when neither
    // text holds a line break, so the line numbers in the expected messages still fit.
    void Replace(const fs::path& file, const std::string& from, const std::string& to) {
        std::string text = ReadFile(file);
        const std::size_t at = text.find(from);
        // Fails if the resource no longer holds the text; otherwise the case would run on an
        // undamaged file. The assertion leaves only this function, and RunCases then stops on the
        // fatal failure.
        ASSERT_NE(at, std::string::npos) << from << " in " << file;
        Write(file, text.replace(at, from.size(), to));
    }
    // A script of watching commands: into play, a screenshot (so that every sprite on screen
    // is drawn), then a few seconds more.
    std::string WatchScript() {
        // The script lies in `dir`, beside the two folders, because it is written while the list
        // of cases is being built. The Fresh before each case would delete it from `data` or
        // `resources`.
        const fs::path script = dir / "watch.script";
        std::ofstream(script) << "until phase PLAY timeout 5\nwait 2\nscreenshot " << (dir / "play.png").string()
                              << "\nframes 1\nwait 3\n";
        return "--script " + Quote(script.string());
    }

    // depthrun headless on the copies. A hang is killed after `killAfter` seconds of wall time
    // and shows as an exit status other than the expected one.
    Outcome Depthrun(const std::string& args, int killAfter = 240) {
        const fs::path trace = dir / "trace.jsonl";
        const fs::path errFile = dir / "stderr.txt";
        // An option that is refused may end the game before it writes a trace. The trace of an
        // earlier run would then be read as this one's, and its "end" event would count.
        fs::remove(trace);
        // `args` comes last and unquoted, so the shell splits it into separate options; a path
        // inside it has to be quoted by the caller, as WatchScript does.
        const std::string cmd = "timeout -s KILL " + std::to_string(killAfter) + " " + Quote(DEPTHRUN_BINARY) +
                                " --headless --seed 1 --resources " + Quote(resources.string()) + " --data-dir " +
                                Quote(data.string()) + " --trace " + Quote(trace.string()) + " " + args + " 2> " +
                                Quote(errFile.string()) + " > /dev/null";
        const int status = std::system(cmd.c_str());
        Outcome run;
        // A process ended by a signal has no exit status of its own and becomes -1, unless a shell
        // in between reports it as 128 plus the signal, 137 for KILL. Neither equals the 0 or 2
        // that the tests expect.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.err = ReadFile(errFile);
        std::istringstream lines(ReadFile(trace));
        for (std::string line; std::getline(lines, line);) {
            // With exceptions off, a broken line gives a discarded value instead of throwing, so
            // the rest of the trace is still read and the test can report the count.
            Json e = Json::parse(line, nullptr, false);
            if (e.is_discarded()) {
                ++run.unparsedLines;
            } else {
                run.trace.push_back(std::move(e));
            }
        }
        return run;
    }
};

// What a case leaves in the data folder or the resources, how the game is run, and what it
// must say: each expected text is found in exactly one warning or error, and there are no
// others.
struct Case {
    const char* what;
    std::function<void(BadInput&)> make;
    std::string args;
    std::vector<std::string> messages;
    // May be left out, for a case whose messages say enough; RunCases tests for null before the
    // call.
    std::function<void(BadInput&, const Outcome&)> check = nullptr;
};

// Plays level 1 to its clear (about 10 s) without ads: the clear adds the level's ad points.
const std::string kPlayToAClear = "--autoplay --max-seconds 15 --ads init=never";

// Runs the cases one after another, each on fresh folders. Most expectations let the next case go
// on, but a failed set-up or a run without an "end" event stops the whole list.
void RunCases(BadInput& t, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh has to come before `make`, which damages the copies that Fresh has just laid out.
        t.Fresh();
        c.make(t);
        // An assertion inside `make` returns from that lambda only. Without this test the game
        // would run on files that were not prepared.
        if (::testing::Test::HasFatalFailure()) return;
        const Outcome run = t.Depthrun(c.args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.unparsedLines, 0);
        ASSERT_FALSE(run.Of("end").empty()) << run.err;
        const std::vector<std::string> problems = run.Problems();
        std::string all;
        for (const std::string& p : problems) all += "\n  " + p;
        // The count and the search below work together. If one warning held two expected texts,
        // each would be found once, but 1 problem against 2 messages fails here; an unexpected
        // warning fails here too.
        EXPECT_EQ(problems.size(), c.messages.size()) << all;
        for (const std::string& m : c.messages) {
            int found = 0;
            for (const std::string& p : problems) found += p.find(m) != std::string::npos;
            EXPECT_EQ(found, 1) << "'" << m << "' among:" << all;
        }
        if (c.check) c.check(t, run);
    }
}

bool IsRegularStore(const fs::path& file) {
    // The link test is needed because is_regular_file follows links and would accept a link to a
    // regular file. Both tests come before the read, which would wait on a FIFO and never end on
    // /dev/zero.
    if (fs::is_symlink(file) || !fs::is_regular_file(file)) return false;
    // A text that is not JSON gives a discarded value, which is not an object, so a half-written
    // store answers false.
    return Json::parse(ReadFile(file), nullptr, false).is_object();
}

TEST_F(BadInput, DataFolderFilesAreMessagesNeverCrashesOrHangs) {
    const std::vector<Case> cases = {
        {"a store nested 100 000 deep",
         [](BadInput& t) {
             // Each level takes 5 bytes to open and 1 to close, so the text has 100000 * 6 + 1 =
             // 600001 bytes. That is below the 1 MB limit, so the depth is what gets it refused.
             std::string deep;
             for (int i = 0; i < 100000; ++i) deep += R"({"a":)";
             deep += "1" + std::string(100000, '}');
             t.Store(deep);
         },
         "--max-seconds 1",
         {"cannot be read (it nests deeper than 64 levels); it was moved to"},
         [](BadInput& t, const Outcome&) {
             EXPECT_EQ(fs::file_size(t.data / "settings.json.unreadable"), 100000u * 6 + 1);  // kept as it was
             EXPECT_TRUE(IsRegularStore(t.data / "settings.json"));
         }},
        {"a store larger than 1 MB",
         [](BadInput& t) { t.Store(R"({"is_showed_help": 1, "pad": ")" + std::string(1100000, 'x') + "\"}"); },
         "--max-seconds 1",
         {"cannot be read (it is larger than 1 MB)"}},
        {"a FIFO in the store's place (opening it to read would wait for a writer)",
         [](BadInput& t) {
             // Fresh has left a store under this name, and mkfifo fails if the name is taken.
             fs::remove(t.data / "settings.json");
             ASSERT_EQ(::mkfifo((t.data / "settings.json").c_str(), 0644), 0);
         },
         "--max-seconds 1",
         {"cannot be read (it is a FIFO, not a regular file); it was moved to"},
         [](BadInput& t, const Outcome&) {
             EXPECT_TRUE(fs::is_fifo(t.data / "settings.json.unreadable"));  // the player's FIFO is kept
             // The old store was moved away, so a store found under this name was written by the
             // run itself.
             EXPECT_TRUE(IsRegularStore(t.data / "settings.json"));
         }},
        {"the store a link to /dev/zero (endless bytes)",
         [](BadInput& t) {
             fs::remove(t.data / "settings.json");
             fs::create_symlink("/dev/zero", t.data / "settings.json");
         },
         "--max-seconds 1",
         {"cannot be read (it is a device, not a regular file); it was moved to"},
         [](BadInput& t, const Outcome&) {
             // The link itself was renamed; nothing was written through it.
             EXPECT_TRUE(fs::is_symlink(t.data / "settings.json.unreadable"));
             // Compares the link's own text; the device is never opened.
             EXPECT_EQ(fs::read_symlink(t.data / "settings.json.unreadable"), "/dev/zero");
             EXPECT_TRUE(IsRegularStore(t.data / "settings.json"));
         }},
        {"the temporary file's name a link to another file",
         [](BadInput& t) {
             // A save that wrote through the link would replace this text, which the check
             // compares afterwards.
             Write(t.dir / "victim.txt", "not the store's");
             fs::create_symlink(t.dir / "victim.txt", t.data / "settings.json.tmp");
         },
         "--max-seconds 1",
         {},
         [](BadInput& t, const Outcome& run) {
             EXPECT_EQ(ReadFile(t.dir / "victim.txt"), "not the store's");
             EXPECT_TRUE(IsRegularStore(t.data / "settings.json"));
             // Fresh already wrote a valid store, so the line above would hold even if nothing had
             // been saved. The event shows that a save did take place despite the link.
             EXPECT_GE(run.Of("save").size(), 1u);
         }},
        {"the temporary file's name a FIFO (a save would wait for a reader)",
         [](BadInput& t) { ASSERT_EQ(::mkfifo((t.data / "settings.json.tmp").c_str(), 0644), 0); },
         "--max-seconds 1",
         {},
         [](BadInput& t, const Outcome& run) {
             EXPECT_TRUE(IsRegularStore(t.data / "settings.json"));
             EXPECT_GE(run.Of("save").size(), 1u);
         }},
        {"stored numbers at the ends of the int range (the clear's ad points overflowed)",
         [](BadInput& t) { t.Store(R"({"is_showed_help": 1, "is_showed_help2": -3, "add_point": 2147483647})"); },
         kPlayToAClear,
         {"Settings store: add_point 2147483647 is not within 0 to 1000000; it is now 1000000.",
          "Settings store: is_showed_help2 -3 is neither 0 nor 1; it is now 0."},
         [](BadInput& t, const Outcome& run) {
             // The clear has to happen, or the points would never be added and the range checks
             // below would prove little.
             EXPECT_EQ(run.Count("analytics", "name", "gameClear"), 1);
             const Json store = Json::parse(ReadFile(t.data / "settings.json"));
             // The stored 2147483647 is the largest int, so adding points to it would overflow.
             // Starting from the corrected 1000000, the sum must still be held within the limit
             // when it is saved.
             EXPECT_GE(store["add_point"].get<int>(), 0);
             EXPECT_LE(store["add_point"].get<int>(), 1000000);
             EXPECT_EQ(store["is_showed_help2"], 0);
         }},
        {"a FIFO in the analytics record's place (appending would wait for a reader)",
         [](BadInput& t) { ASSERT_EQ(::mkfifo((t.data / "analytics.jsonl").c_str(), 0644), 0); },
         kPlayToAClear,
         {"analytics.jsonl was a FIFO, not a regular file; it was moved to"},
         [](BadInput& t, const Outcome& run) {
             EXPECT_EQ(run.Count("analytics", "name", "gameClear"), 1);  // the game played on
             EXPECT_TRUE(fs::is_fifo(t.data / "analytics.jsonl.unreadable"));  // the player's FIFO is kept
             // symlink_status looks at the name itself, so a link to a regular file would not
             // pass.
             EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(t.data / "analytics.jsonl")));
             EXPECT_NE(ReadFile(t.data / "analytics.jsonl").find("\"gameClear\""), std::string::npos);
         }},
    };
    RunCases(*this, cases);
}

TEST_F(BadInput, DamagedResourcesAreMessagesNeverCrashesOrHangs) {
    // A refused stage sheet leaves the decorations' animation without its frames.
    const std::string kNoDecoration = "decoration.anim: line 3: sheet Sprites/stage has no frame 'deco_0'";
    const std::vector<Case> cases = {
        {"a sprite sheet line with the byte 0xFF, quoted in the log (the trace writer threw)",
         [](BadInput& t) {
             const fs::path sheet = t.resources / "Sprites" / "items.sprite";
             Write(sheet, "bogus \xFF line\n" + ReadFile(sheet));
         },
         "--max-seconds 2",
         {"items.sprite: line 1: unknown line 'bogus " + kReplacement + " line'; drawing a placeholder."}},
        {"a stage piece line with the byte 0xFF",
         [](BadInput& t) {
             const fs::path piece = t.resources / "Stages" / "end_02.stage";
             // Neither 0xFF nor 0xFE can occur in UTF-8, so each becomes a replacement character
             // of its own and the message holds two.
             Write(piece, "\xFF\xFE\n" + ReadFile(piece));
         },
         "--max-seconds 2",
         {"Stages/end_02.stage: line 1: unknown line '" + kReplacement + kReplacement + "'"}},
        {"a stage piece of one 5 MB line",
         [](BadInput& t) { Write(t.resources / "Stages" / "end_02.stage", std::string(5 << 20, '#') + "\n"); },
         "--max-seconds 2",
         {"end_02.stage: it is larger than 4 MB; it is not read.", "Stages/end_02.stage: cannot be read"}},
        {"a sprite sheet whose texture would be 1 000 001 x 100 000 texels (bad_alloc)",
         [](BadInput& t) {
             std::string tall;
             for (int i = 0; i < 100000; ++i) tall += ".\n";
             Write(t.resources / "Sprites" / "items.sprite",
                   "palette\nframe wide\n" + std::string(1000000, '.') + "\n\nframe tall\n" + tall);
         },
         "--max-seconds 2",
         {"items.sprite: line 2: with frame 'wide' the sheet's texture is more than 4096 texels wide"}},
        {"the stage's blocks drawn at 1e-37 texels per unit (their bounds went to infinity)",
         [](BadInput& t) { t.Replace(t.resources / "Sprites" / "stage.sprite", "ppu 8", "ppu 1e-37"); },
         "--autoplay " + WatchScript(),
         {"stage.sprite: line 4: ppu needs a number from 1 to 1024; drawing a placeholder.", kNoDecoration},
         [](BadInput& t, const Outcome&) { EXPECT_EQ(ReadFile(t.dir / "play.png").substr(1, 3), "PNG"); }},
        {"the stage's blocks' pivot 1e38 frames away",
         [](BadInput& t) { t.Replace(t.resources / "Sprites" / "stage.sprite", "pivot 0.5 0.5", "pivot 1e38 -1e38"); },
         "--autoplay " + WatchScript(),
         {"stage.sprite: line 5: pivot needs two numbers from -4 to 4; drawing a placeholder.", kNoDecoration},
         [](BadInput& t, const Outcome&) { EXPECT_EQ(ReadFile(t.dir / "play.png").substr(1, 3), "PNG"); }},
        {"the character's idle clip at 1e30 frames per second (the frame index overflowed)",
         [](BadInput& t) {
             t.Replace(t.resources / "Animations" / "player.anim", "clip idle fps 2", "clip idle fps 1e30");
         },
         "--autoplay " + WatchScript(),
         {"player.anim: line 3: clip 'idle' has fps above 1000"}},
        {"an effect of 200 one-minute voices at 96 kHz (24 s to load; thousands would take hours)",
         [](BadInput& t) {
             std::string voices = "rate 96000\n";
             // 200 voices of 60 s make the 12000 s in the message. Each voice is short enough
             // alone; it is their sum that passes 600 s.
             for (int i = 0; i < 200; ++i) voices += "voice sine length 60 at 60\n";
             Write(t.resources / "Sounds" / "se_002.sfx", voices);
         },
         "--max-seconds 2",
         {"se_002.sfx: the voices last 12000 s together, more than 600 s; it stays silent."}},
        {"a music loop of 64 bars of 16 beats at tempo 20 (1.2 GB of samples)",
         [](BadInput& t) {
             const fs::path music = t.resources / "Sounds" / "bgm_001.music";
             // Each Replace reads the file again, so the three changes add up: 64 bars of 16 beats
             // are 1024 beats, and at tempo 20 a beat lasts 3 s, which makes 3072 s.
             t.Replace(music, "tempo 120", "tempo 20");
             t.Replace(music, "bars 48", "bars 64");
             t.Replace(music, "beats 4", "beats 16");
         },
         "--max-seconds 2",
         {"bgm_001.music: the loop lasts 3072 s, more than 300 s"}},
    };
    RunCases(*this, cases);
}

TEST_F(BadInput, ExtremeOptionsAreUsageErrors) {
    struct OptionCase {
        std::string args;
        std::string message;  // the first line of standard error
    };
    // Several values lie just past a limit: 3600.5 is half a second over, and 18446744073709551616
    // is 2^64, one more than a 64-bit seed can hold. Others, such as nan, fail plain range
    // comparisons in unexpected ways, because every ordering test with nan is false.
    const OptionCase cases[] = {
        {"--ads length=1e9", "depthrun: --ads: length is seconds from 0 to 3600, not 1e9"},
        {"--ads init=inf", "depthrun: --ads: 'inf' is not a number >= 0 for init"},
        {"--ads fill=nan", "depthrun: --ads: 'nan' is not a number >= 0 for fill"},
        {"--ads load=3600.5", "depthrun: --ads: load is seconds from 0 to 3600, not 3600.5"},
        {"--max-seconds inf", "depthrun: --max-seconds needs seconds above 0 and at most 1000000000, not 'inf'"},
        {"--max-seconds 1e10", "depthrun: --max-seconds needs seconds above 0 and at most 1000000000, not '1e10'"},
        {"--max-seconds nan", "depthrun: --max-seconds needs seconds above 0 and at most 1000000000, not 'nan'"},
        {"--seed 18446744073709551616",
         "depthrun: --seed needs an integer from 0 to 18446744073709551615, not '18446744073709551616'"},
        {"--seed 99999999999999999999",
         "depthrun: --seed needs an integer from 0 to 18446744073709551615, not '99999999999999999999'"},
        {"--fps 99999999999999999999", "depthrun: --fps needs a frame rate from 1 to 1000, not '99999999999999999999'"},
        {"--screen 16384x16384",
         "depthrun: --screen needs WxH in pixels, each from 1 to 4096, for example 450x800, not '16384x16384'"},
        {"--autoplay-mistakes nan", "depthrun: --autoplay-mistakes needs a chance from 0 to 1, not 'nan'"},
        {"--script /dev/zero", "depthrun: /dev/zero: cannot be read: it is larger than 1 MB"},
    };
    // No case changes a file, so the folders from SetUp serve for the whole list.
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome run = Depthrun(c.args, 60);
        EXPECT_EQ(run.exitCode, 2);
        // Only the first line is compared, so more text may follow it. Without a line break, find
        // gives npos and substr takes the whole text.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.message);
        EXPECT_TRUE(run.Of("end").empty());  // no frame ran
    }
}

TEST_F(BadInput, AnAdThatStandsTheGameStillEndsARunAtMaxSeconds) {
    // The first clear on a fresh install shows an interstitial; it lasts an hour, during which
    // game time stands still. The run still ends once it has stood still for --max-seconds.
    const Outcome run = Depthrun("--autoplay --max-seconds 20 --ads init=0.5,fill=1,load=0.2,length=3600", 120);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Stays null until an opening interstitial is found, which the assertion after the loop relies
    // on.
    Json opening;
    for (const Json& e : run.Of("ad")) {
        if (e["kind"] == "interstitial" && e["what"] == "opening") opening = e;
    }
    ASSERT_FALSE(opening.is_null());
    // The ad lasts 3600 s, so it must still be open when the run ends.
    EXPECT_EQ(run.Count("ad", "what", "closed"), 0);
    const Json end = run.Of("end").back();
    EXPECT_EQ(end["reason"], "max-seconds");
    EXPECT_EQ(end["t"], opening["t"]);  // no game time passed under the ad
    // Frames go on counting while game time stands still. No --fps is given, so this expects 60
    // frames a second: 20 s are 1200 frames, and an ad opened at frame 700 would mean an end at
    // frame 1900.
    EXPECT_EQ(end["frame"].get<int>() - opening["frame"].get<int>(), 20 * 60);
}

}  // namespace
