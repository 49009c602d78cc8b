// The real executable at the edges of a run: signals that end it, a trace reader that goes
// away, script lines beyond their bounds, several screenshots in one frame, and a tap on
// something that is not there. Each ends the way README.md's exit statuses say.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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

// A child process of the game with its standard output on `stdoutFd` and standard error in
// `errFile`; `Wait` gives its raw wait status.
struct Child {
    pid_t pid = -1;

    static Child Start(const std::vector<std::string>& args, int stdoutFd, const fs::path& errFile) {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        Child child;
        child.pid = ::fork();
        if (child.pid == 0) {
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(stdoutFd, STDOUT_FILENO);
            ::dup2(err, STDERR_FILENO);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        return child;
    }
    int Wait() const {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return status;
    }
};

struct RunEdges : e2e::ScratchTest {
    RunEdges() : ScratchTest("edges") {}
    fs::path data;

    void SetUp() override {
        ScratchTest::SetUp();
        data = dir / "data";
        // The help pages were seen: the bot starts playing at once.
        std::ofstream(data / "settings.json") << R"({"is_showed_help": 1, "is_showed_help2": 1})";
    }

    std::vector<std::string> Args(const std::vector<std::string>& extra) const {
        std::vector<std::string> args = {DEPTHRUN_BINARY, "--headless", "--seed", "1", "--data-dir", data.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    fs::path WriteScript(const std::string& text) const {
        const fs::path p = dir / "run.script";
        std::ofstream(p) << text;
        return p;
    }
    // depthrun headless with a trace file; a hang is killed after `killAfter` seconds.
    RunResult Depthrun(const std::string& args, int killAfter = 120) const {
        const std::string cmd = "timeout -s KILL " + std::to_string(killAfter) + " " + Quote(DEPTHRUN_BINARY) +
                                " --headless --seed 1 --data-dir " + Quote(data.string()) + " --trace " +
                                Quote((dir / "trace.jsonl").string()) + " " + args;
        return e2e::Run(cmd, dir / "trace.jsonl", dir / "stderr.txt");
    }
    Json Saved() const { return Json::parse(ReadFile(data / "settings.json"), nullptr, false); }
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(RunEdges, ASignalToEndTheRunSavesAndEndsTheTraceAsInterrupted) {
    // A closed terminal (SIGHUP) is one of them, as Ctrl-C and a kill are.
    const std::pair<int, const char*> signals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto& [sig, name] : signals) {
        SCOPED_TRACE(name);
        const fs::path trace = dir / "trace.jsonl";
        fs::remove(trace);
        const int devNull = ::open("/dev/null", O_WRONLY);
        const Child child = Child::Start(
            Args({"--autoplay", "--max-seconds", "100000", "--ads", "init=never", "--trace", trace.string()}), devNull,
            dir / "stderr.txt");
        ::close(devNull);
        ASSERT_GT(child.pid, 0);
        // The trace is buffered: once some of it is on disk, frames are running and the bot
        // plays. A game that never gets there is ended after a minute and fails below.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        const auto written = [&trace] {
            std::error_code ec;
            const auto size = fs::file_size(trace, ec);
            return ec ? 0 : size;
        };
        while (written() < 8192 && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::kill(child.pid, written() >= 8192 ? sig : SIGKILL);
        const int status = child.Wait();
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(dir / "stderr.txt");
        // The trace's tail is whole, up to its end and the saves of the quit.
        std::vector<Json> events;
        for (const std::string& line : Lines(ReadFile(trace))) {
            events.push_back(Json::parse(line, nullptr, false));
            ASSERT_FALSE(events.back().is_discarded()) << line;
        }
        std::size_t end = 0;
        while (end < events.size() && events[end]["ev"] != "end") ++end;
        ASSERT_LT(end, events.size());
        EXPECT_EQ(events[end]["reason"], "interrupted");
        ASSERT_GT(events.size(), end + 1);
        for (std::size_t i = end + 1; i < events.size(); ++i) EXPECT_EQ(events[i]["ev"], "save") << events[i].dump();
        EXPECT_TRUE(Saved().is_object());
    }
}

TEST_F(RunEdges, AClosedTracePipeStopsTheTraceAndTheGamePlaysOnToANormalEnd) {
    // Standard output a pipe whose reader is gone (`depthrun --trace - | true`). The trace is
    // buffered: its first write comes after some 4 KB of events, 26 s into the bot's play.
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    ::close(pipeFds[0]);
    const Child child = Child::Start(Args({"--autoplay", "--max-seconds", "120", "--ads", "init=never", "--trace", "-"}),
                                     pipeFds[1], dir / "stderr.txt");
    ::close(pipeFds[1]);
    ASSERT_GT(child.pid, 0);
    const int status = child.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string err = ReadFile(dir / "stderr.txt");
    int traceLines = 0;
    for (const std::string& line : Lines(err)) traceLines += line.find("trace") != std::string::npos;
    EXPECT_EQ(traceLines, 1) << err;
    EXPECT_NE(err.find("depthrun: the trace cannot be written (Broken pipe); it stops here and the game runs on."),
              std::string::npos)
        << err;
    // The bot played on after the failed write: it clears levels 1 and 2 before it, level 4
    // (unlocked_level 5) at 60 s and more by 120 s.
    EXPECT_GE(Saved()["unlocked_level"].get<int>(), 5);
}

TEST_F(RunEdges, ScriptTimesBeyondTheBoundOfMaxSecondsAreBadLines) {
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"wait 1e308", "wait needs seconds from 0 to 1000000000 (wait S)"},
        {"frames 1e308", "frames needs a whole number from 0 to 1000000000 (frames N)"},
        {"until phase CLEAR timeout 1e308",
         "until phase the only option is 'timeout S' with S above 0 and at most 1000000000 (until phase NAME [timeout S])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const fs::path script = WriteScript(std::string("wait 1\n") + c.line + "\n");
        // Before the bound such a line held the run for ever: the kill shows as another status.
        const RunResult run = Depthrun("--script " + Quote(script.string()), 20);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, "depthrun: " + script.string() + ": 2: " + c.reason + "\n");
        EXPECT_TRUE(run.trace.empty());  // no frame ran
    }
}

TEST_F(RunEdges, SeveralScreenshotsAskedInOneFrameAreAllWritten) {
    const std::vector<fs::path> shots = {dir / "a.png", dir / "b.png", dir / "c.png"};
    std::string script = "until phase STAGE_SELECT\nwait 0.7\n";
    for (const fs::path& shot : shots) script += "screenshot " + shot.string() + "\n";
    script += "frames 1\nscreenshot " + (dir / "later.png").string() + "\nframes 1\n";
    const RunResult run = Depthrun("--script " + Quote(WriteScript(script).string()));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string first = ReadFile(shots[0]);
    ASSERT_GT(first.size(), 33u);
    EXPECT_EQ(first.substr(1, 3), "PNG");
    // The same frame in each; the later request is a file of its own.
    for (const fs::path& shot : shots) EXPECT_EQ(ReadFile(shot), first) << shot;
    EXPECT_EQ(ReadFile(dir / "later.png").substr(1, 3), "PNG");
    EXPECT_TRUE(run.Logged("error").empty());
}

TEST_F(RunEdges, AFailedTapNamesWhatItLookedFor) {
    struct Case {
        const char* script;
        const char* message;
    };
    // The loading scene's frame has neither the character nor the buttons.
    const Case cases[] = {
        {"tap-player\n", ":1: tap-player: nothing called Player is active on screen"},
        {"click HelpWindow/CloseButton\n", ":1: click HelpWindow/CloseButton: nothing called HelpWindow/CloseButton is active on screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const RunResult run = Depthrun("--script " + Quote(WriteScript(c.script).string()));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, WriteScript(c.script).string() + c.message + "\n");
        EXPECT_EQ(run.Of("end").back()["reason"], "script-failed");
    }
}

}  // namespace
