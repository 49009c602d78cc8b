// The real executable and its data folder as machines and players treat it: a second copy of
// the game, links where the game's files go, a cut analytics line, a store at its size bound,
// a full disk, a removed folder, a file the game may not open, and no per-user folder at all.
//
// Runs that must overlap are ordered with SIGSTOP and SIGCONT, never with sleeps: a copy is
// stopped once it holds the folder's lock (or has said that it does not), and let go on when
// the test has done what it does meanwhile.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/E2eRun.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

using e2e::Quote;
using e2e::ReadFile;
using e2e::RunResult;

namespace {

const char* const kHelpSeen = R"({"is_showed_help":1,"is_showed_help2":1})";

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Each line of a JSON-lines file, parsed (discarded when it is not whole JSON).
std::vector<Json> JsonLines(const fs::path& file) {
    std::vector<Json> lines;
    std::istringstream in(ReadFile(file));
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line, nullptr, false));
    return lines;
}

// Starts `command` through the shell, which it replaces; returns its pid.
pid_t Spawn(const std::string& command) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    return pid;
}

int WaitExit(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Polls `done` until it holds; false when it has not after a minute (the test then fails:
// what it waits for never happened), or when `pid` ended first.
bool WaitFor(const std::function<bool()>& done, pid_t pid) {
    for (int i = 0; i < 6000; ++i) {
        if (done()) return true;
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// True while a process holds the folder's lock.
bool LockHeld(const fs::path& data) {
    const int fd = ::open((data / "depthrun.lock").c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

struct DataFolder : e2e::ScratchTest {
    DataFolder() : ScratchTest("folder") {}

    fs::path Data() const { return dir / "data"; }
    // The headless game on the data folder, tracing to NAME.jsonl, its stderr to NAME.err.
    std::string Command(const std::string& name, const std::string& args) const {
        return Quote(binary.string()) + " --headless --seed 3 --data-dir " + Quote(Data().string()) + " --trace " +
               Quote((dir / (name + ".jsonl")).string()) + " " + args + " > /dev/null 2> " +
               Quote((dir / (name + ".err")).string());
    }
    // For a run as another user: the tree may lie in a folder closed to others (root's home, in
    // a fresh system), so the game and its resources are copied into the scratch folder, open
    // to every user, and the runs use the copies.
    void CopyGameOpenToAll() {
        binary = dir / "depthrun";
        fs::copy_file(DEPTHRUN_BINARY, binary);
        fs::copy(DEPTHRUN_RESOURCE_DIR, dir / "resources", fs::copy_options::recursive);
        resourceArgs = " --resources " + Quote((dir / "resources").string());
        const auto open = [](const fs::path& p) {
            const bool folder = fs::is_directory(p);
            fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read |
                                   (folder ? fs::perms::group_exec | fs::perms::others_exec : fs::perms::none));
        };
        for (const auto& entry : fs::recursive_directory_iterator(dir / "resources")) open(entry.path());
        open(dir / "resources");
        fs::permissions(binary, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    }

    fs::path binary = DEPTHRUN_BINARY;
    std::string resourceArgs;  // with CopyGameOpenToAll: the copied resources
    RunResult Run(const std::string& args, const std::string& prefix = "") {
        return Collected("run", WaitExit(Spawn(prefix + Command("run", args))));
    }
    // What a spawned run NAME left.
    RunResult Collected(const std::string& name, int exitCode) const {
        RunResult run;
        run.exitCode = exitCode;
        run.err = ReadFile(dir / (name + ".err"));
        for (Json& line : JsonLines(dir / (name + ".jsonl"))) run.trace.push_back(std::move(line));
        return run;
    }
    bool SaidOnStderr(const std::string& name, const std::string& text) const {  // unbuffered, unlike the trace
        return ReadFile(dir / (name + ".err")).find(text) != std::string::npos;
    }
};

int CountContaining(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const std::string& line : lines) n += line.find(text) != std::string::npos;
    return n;
}

// Each distinct text among `lines` that contains `text`, with how often it came.
std::map<std::string, int> Repeats(const std::vector<std::string>& lines, const std::string& text) {
    std::map<std::string, int> seen;
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) ++seen[line];
    }
    return seen;
}

bool NoticeShown(const RunResult& run, const std::string& name, bool shown) {
    for (const Json& e : run.Of("notice")) {
        if (e["name"] == name && e["shown"] == shown) return true;
    }
    return false;
}

int Clears(const RunResult& run) {
    int n = 0;
    for (const Json& e : run.Of("analytics")) n += e["name"] == "gameClear";
    return n;
}

bool IsRoot() { return ::geteuid() == 0; }

}  // namespace

TEST_F(DataFolder, AFileOfTheFolderThatIsALinkIsMovedAsideAndWhatItPointsToStaysUntouched) {
    for (const char* name : {"analytics.jsonl", "depthrun.lock"}) {
        SCOPED_TRACE(name);
        fs::remove_all(Data());
        fs::create_directories(Data());
        Write(Data() / "settings.json", kHelpSeen);
        Write(dir / "system-file", "a file the game must never write\n");
        fs::create_symlink(dir / "system-file", Data() / name);
        const RunResult run = Run("--autoplay --max-seconds 40");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(ReadFile(dir / "system-file"), "a file the game must never write\n");
        const fs::path aside = Data() / (std::string(name) + ".unreadable");
        EXPECT_TRUE(fs::is_symlink(aside));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Data() / name)));
        EXPECT_EQ(CountContaining(run.Logged("error"), "was a symbolic link, not a regular file; it was moved to"), 1)
            << run.err;
        EXPECT_GE(Clears(run), 1);
        EXPECT_NE(ReadFile(Data() / "analytics.jsonl").find("\"gameClear\""), std::string::npos);
    }
}

// The first copy holds the folder; a second, started meanwhile, plays on the same progress
// and quits last. Everything on disk is the first copy's.
TEST_F(DataFolder, ASecondCopyWritesNothingThereAndTheFirstCopysProgressStays) {
    Write(Data() / "settings.json", kHelpSeen);
    // Each is stopped once it plays: the first has recorded its first start, the second has
    // traced a few kilobytes (the trace is written in blocks).
    const pid_t first = Spawn(Command("first", "--autoplay --max-seconds 150"));
    ASSERT_TRUE(WaitFor([&] { return fs::exists(Data() / "analytics.jsonl"); }, first)) << "the first copy never played";
    ::kill(first, SIGSTOP);
    EXPECT_TRUE(LockHeld(Data()));
    const pid_t second = Spawn(Command("second", "--autoplay --max-seconds 100"));
    const fs::path secondTrace = dir / "second.jsonl";
    const bool played = WaitFor([&] { std::error_code ec; return fs::file_size(secondTrace, ec) > 0 && !ec; }, second);
    ::kill(second, SIGSTOP);
    ::kill(first, SIGCONT);
    const RunResult a = Collected("first", WaitExit(first));
    const std::string store = ReadFile(Data() / "settings.json");
    const std::string record = ReadFile(Data() / "analytics.jsonl");
    ::kill(second, SIGCONT);
    const RunResult b = Collected("second", WaitExit(second));
    ASSERT_TRUE(played) << b.err;
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;

    ASSERT_GE(Clears(a), 2);
    EXPECT_EQ(Json::parse(store)["unlocked_level"], Clears(a) + 1);
    EXPECT_GE(Clears(b), 1) << "the second copy played";
    EXPECT_TRUE(b.Of("save").empty());
    EXPECT_EQ(ReadFile(Data() / "settings.json"), store);
    EXPECT_EQ(ReadFile(Data() / "analytics.jsonl"), record);
    EXPECT_EQ(CountContaining(b.Logged("warning"), "Another copy of the game is already running with the data folder"), 1);
    EXPECT_TRUE(NoticeShown(b, "other-copy", true));
    EXPECT_TRUE(a.Of("notice").empty());
}

TEST_F(DataFolder, ACutAnalyticsLineNeverJoinsTheNext) {
    // A run killed in the middle of a write left half a line.
    Write(Data() / "settings.json", kHelpSeen);
    Write(Data() / "analytics.jsonl", "{\"name\":\"gameStart\",\"params\":{\"level\":1}}\n{\"name\":\"gameOv");
    const RunResult run = Run("--autoplay --max-seconds 40");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream in(ReadFile(Data() / "analytics.jsonl"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], "{\"name\":\"gameOv") << "the cut line stays on its own";
    for (std::size_t i = 2; i < lines.size(); ++i) {
        EXPECT_FALSE(Json::parse(lines[i], nullptr, false).is_discarded()) << "line " << i + 1 << ": " << lines[i];
    }
}

TEST_F(DataFolder, AStoreNearItsBoundIsWrittenSoThatTheNextStartReadsIt) {
    const std::size_t bound = std::size_t{1} << 20;
    std::string numbers = R"({"is_showed_help":1,"n":[)";
    while (numbers.size() < 880 * 1024) numbers += "12,";
    numbers += "1]}";
    std::string floats = R"({"is_showed_help":1,"f":[)";
    while (floats.size() < 1000 * 1024) floats += "1e5,";
    floats += "1]}";
    struct Case {
        const char* what;
        std::string text;
        bool refused;  // true: the game cannot write it within the bound, and keeps the file
    };
    const Case cases[] = {
        {"880 KB of small numbers (indented it grew to 3 MB)", numbers, false},
        {"just under 1 MB, spaced (indented it grew past the bound)",
         "{\"is_showed_help\": 1, \"p\": \"" + std::string(bound - 330, 'x') + "\"}", false},
        {"exactly 1 MB, to which the game adds its own keys", "{\"is_showed_help\": 1, \"p\": \"" + std::string(bound - 30, 'x') + "\"}",
         true},
        {"1 MB of numbers that are longer written out", floats, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LE(c.text.size(), bound);
        Write(Data() / "settings.json", c.text);
        const RunResult first = Run("--max-seconds 2");
        ASSERT_EQ(first.exitCode, 0) << first.err;
        EXPECT_LE(fs::file_size(Data() / "settings.json"), bound);
        EXPECT_EQ(CountContaining(first.Logged("error"), "that it can read back; the file keeps what it held"),
                  c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_EQ(ReadFile(Data() / "settings.json"), c.text);
        }
        const RunResult second = Run("--max-seconds 0.1");
        EXPECT_EQ(CountContaining(second.Logged("error"), "cannot be read"), 0) << second.err;
        EXPECT_FALSE(fs::exists(Data() / "settings.json.unreadable"));
    }
}

TEST_F(DataFolder, ARemovedDataFolderIsMadeAgainAndTheRunsProgressReachesIt) {
    Write(Data() / "settings.json", kHelpSeen);
    const pid_t game = Spawn(Command("run", "--autoplay --max-seconds 100"));
    ASSERT_TRUE(WaitFor([&] { return fs::exists(Data() / "analytics.jsonl"); }, game));
    ::kill(game, SIGSTOP);
    fs::remove_all(Data());
    ::kill(game, SIGCONT);
    const RunResult run = Collected("run", WaitExit(game));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_GE(Clears(run), 2);
    const Json store = Json::parse(ReadFile(Data() / "settings.json"));
    EXPECT_EQ(store["unlocked_level"], Clears(run) + 1);
    EXPECT_EQ(CountContaining(run.Logged("warning"), "was gone; it was made again"), 1);
    for (const auto& [text, times] : Repeats(run.Logged("error"), "")) EXPECT_EQ(times, 1) << text;
    EXPECT_TRUE(fs::exists(Data() / "depthrun.lock")) << "the lock was taken again in the new folder";
}

// Root only: a tmpfs of 64 KB, filled up while the game starts and freed while it plays.
TEST_F(DataFolder, OnAFullDiskTheGamePlaysOnSaysWhyOnceShowsItAndSavesWhenSpaceReturns) {
    if (!IsRoot()) GTEST_SKIP() << "needs root to mount a small tmpfs";
    if (::mount("tmpfs", Data().c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{Data()};
    Write(Data() / "settings.json", kHelpSeen);
    // Whole lines up to 20 bytes short of a page: the first new line fits only in part.
    const std::size_t full = 4096 - 20;
    std::string lines;
    const std::string line = "{\"name\":\"gameStart\",\"params\":{\"level\":1}}\n";
    while (lines.size() + line.size() + 30 <= full) lines += line;
    const std::string padStart = "{\"name\":\"pad\",\"x\":\"";
    lines += padStart + std::string(full - lines.size() - padStart.size() - 3, 'x') + "\"}\n";
    ASSERT_EQ(lines.size(), full);
    Write(Data() / "analytics.jsonl", lines);
    {
        std::ofstream filler(Data() / "filler", std::ios::binary);
        const std::string block(512, 'f');
        for (int i = 0; i < 1000 && filler.write(block.data(), block.size()) && filler.flush(); ++i) {
        }
    }
    const pid_t game = Spawn(Command("run", "--autoplay --max-seconds 150"));
    ASSERT_TRUE(WaitFor([&] { return SaidOnStderr("run", "Settings store not saved"); }, game));
    ::kill(game, SIGSTOP);
    fs::remove(Data() / "filler");
    ::kill(game, SIGCONT);
    const RunResult run = Collected("run", WaitExit(game));
    ASSERT_EQ(run.exitCode, 0) << run.err;

    ASSERT_GE(Clears(run), 2) << "the game played on";
    const auto said = Repeats(run.Logged("error"), "Settings store not saved");
    EXPECT_GE(said.size(), 1u);
    for (const auto& [text, times] : said) {
        EXPECT_EQ(times, 1) << text;
        EXPECT_NE(text.find("No space left on device"), std::string::npos) << text;
    }
    const auto analyticsSaid = Repeats(run.Logged("error"), "Analytics record");
    for (const auto& [text, times] : analyticsSaid) {
        EXPECT_EQ(times, 1) << text;
        EXPECT_NE(text.find("No space left on device"), std::string::npos) << text;
    }
    EXPECT_TRUE(NoticeShown(run, "save-failing", true));
    EXPECT_TRUE(NoticeShown(run, "save-failing", false));
    EXPECT_EQ(Json::parse(ReadFile(Data() / "settings.json"))["unlocked_level"], Clears(run) + 1);
    for (const Json& e : JsonLines(Data() / "analytics.jsonl")) EXPECT_FALSE(e.is_discarded()) << "a cut line stayed";
}

// Root only: the store belongs to root and may not be read by the player the game runs as.
TEST_F(DataFolder, AStoreTheGameMayNotOpenIsKeptAndNothingIsWrittenBesideIt) {
    if (!IsRoot()) GTEST_SKIP() << "needs root to run the game as nobody";
    const std::string text = R"({"is_showed_help":1,"is_showed_help2":1,"unlocked_level":5})";
    Write(Data() / "settings.json", text);
    fs::permissions(Data() / "settings.json", fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(dir, fs::perms::all);
    fs::permissions(Data(), fs::perms::all);
    CopyGameOpenToAll();
    const RunResult game = Run("--autoplay --max-seconds 40" + resourceArgs, "setpriv --reuid=65534 --regid=65534 --clear-groups ");
    ASSERT_EQ(game.exitCode, 0) << game.err;
    EXPECT_EQ(ReadFile(Data() / "settings.json"), text);
    EXPECT_FALSE(fs::exists(Data() / "settings.json.unreadable"));
    EXPECT_FALSE(fs::exists(Data() / "analytics.jsonl"));
    EXPECT_EQ(CountContaining(game.Logged("error"), "Permission denied); it is kept as it is"), 1) << game.err;
    EXPECT_TRUE(NoticeShown(game, "not-permitted", true));
    EXPECT_GE(Clears(game), 1) << "the game played on";
}

TEST_F(DataFolder, WithoutAPerUserFolderItSaysSoInOneLineAndOnScreen) {
    const std::string cmd = "env -u HOME -u XDG_DATA_HOME " + Quote(DEPTHRUN_BINARY) + " --headless --max-seconds 1 --trace " +
                            Quote((dir / "run.jsonl").string()) + " > /dev/null 2> " + Quote((dir / "run.err").string());
    const RunResult run = Collected("run", WaitExit(Spawn(cmd)));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream lines(run.err);
    int said = 0;
    for (std::string l; std::getline(lines, l);) said += l.find("No per-user data folder") != std::string::npos;
    EXPECT_EQ(said, 1) << run.err;
    EXPECT_TRUE(NoticeShown(run, "no-folder", true));
}
