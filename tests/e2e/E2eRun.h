#pragma once
// Helpers of the end-to-end tests: a scratch folder per test, quoting for the shell, reading
// files, and what one run of the real executable left (its exit status, its standard error and
// its trace).

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;
using Json = nlohmann::json;

inline std::string Quote(const std::string& s) { return "'" + s + "'"; }

// A fixture with a folder of the test's own (`dir`: depthrun-PREFIX-PID-TEST under the system's
// temporary folder), made empty with a "data" folder inside before the test and removed after it.
class ScratchTest : public ::testing::Test {
public:
    explicit ScratchTest(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        dir = fs::temp_directory_path() / ("depthrun-" + prefix_ + "-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;

private:
    std::string prefix_;
};

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct RunResult {
    int exitCode = -1;
    std::string err;
    std::vector<Json> trace;

    // Events with this "ev", in order.
    std::vector<Json> Of(const std::string& ev) const {
        std::vector<Json> out;
        for (const Json& e : trace) {
            if (e["ev"] == ev) out.push_back(e);
        }
        return out;
    }
    // Texts of the log lines of a severity.
    std::vector<std::string> Logged(const std::string& severity) const {
        std::vector<std::string> lines;
        for (const Json& e : Of("log")) {
            if (e["severity"] == severity) lines.push_back(e["text"]);
        }
        return lines;
    }
    bool Has(const std::string& ev, const std::string& field, const Json& value) const {
        for (const Json& e : Of(ev)) {
            if (e.contains(field) && e[field] == value) return true;
        }
        return false;
    }
};

// Runs `command` (stdout discarded, stderr to `errFile`) and reads the trace it wrote.
inline RunResult Run(const std::string& command, const fs::path& trace, const fs::path& errFile) {
    fs::remove(trace);
    RunResult run;
    const int status = std::system((command + " 2> " + Quote(errFile.string()) + " > /dev/null").c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadFile(errFile);
    std::istringstream lines(ReadFile(trace));
    for (std::string line; std::getline(lines, line);) run.trace.push_back(Json::parse(line));
    return run;
}

}  // namespace e2e
