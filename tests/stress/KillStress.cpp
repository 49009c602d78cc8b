// The real game, killed at random moments while the bot plays, hundreds of times: what it
// leaves on disk must always be whole, and progress never behind what it reported.
//
//   kill_stress DEPTHRUN RESOURCES WORKDIR KILLS [SEED]
//
// Each life is a fresh data folder that runs follow one another on: a run goes on from the
// store that the previous run left, is killed (SIGKILL) after a random 0 … 450 ms of wall time,
// and then the folder is checked:
//  - settings.json, when there, is a whole JSON object, and no store was ever moved aside as
//    unreadable;
//  - every line of analytics.jsonl is whole JSON with a name;
//  - the unlocked level is not behind the last level the analytics record reports cleared
//    (the game saves a clear before it records it, so this holds for every line, the last
//    one included).
// A life ends when its store has every level unlocked. Prints the counts; exits 1 on a fault.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/stress/StressFiles.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

using stress::LevelCount;
using stress::ReadFile;

struct Counts {
    int kills = 0;
    int lives = 0;
    int storesChecked = 0;
    int killedBeforeFirstSave = 0;
    int clearsOnRecord = 0;
    std::vector<std::string> faults;
};

// Starts the game on `data`; returns its pid.
pid_t Start(const std::string& depthrun, const fs::path& resources, const fs::path& data, std::uint64_t seed,
            const std::string& ads) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    const std::string seedText = std::to_string(seed);
    const std::string resourceText = resources.string();
    const std::string dataText = data.string();
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    ::execl(depthrun.c_str(), depthrun.c_str(), "--headless", "--autoplay", "--autoplay-mistakes", "0.05", "--seed",
            seedText.c_str(), "--resources", resourceText.c_str(), "--data-dir", dataText.c_str(), "--ads", ads.c_str(),
            "--max-seconds", "100000", static_cast<char*>(nullptr));
    std::_Exit(127);
}

// Checks the data folder that a killed run left; returns the unlocked level (0: no store).
int Check(const fs::path& data, int levels, Counts& counts) {
    const auto fault = [&counts](const std::string& what) { counts.faults.push_back(what); };
    for (const fs::directory_entry& e : fs::directory_iterator(data)) {
        if (e.path().filename().string().find("unreadable") != std::string::npos) fault("a store was moved aside: " + e.path().filename().string());
    }
    int unlocked = 0;
    if (fs::exists(data / "settings.json")) {
        ++counts.storesChecked;
        const Json store = Json::parse(ReadFile(data / "settings.json"), nullptr, false);
        if (store.is_discarded() || !store.is_object()) {
            fault("settings.json is not a whole JSON object");
        } else {
            unlocked = store.value("unlocked_level", 1);
        }
    } else {
        ++counts.killedBeforeFirstSave;
    }
    std::istringstream lines(ReadFile(data / "analytics.jsonl"));
    std::vector<Json> record;
    for (std::string line; std::getline(lines, line);) {
        Json event = Json::parse(line, nullptr, false);
        if (event.is_discarded() || !event.contains("name")) {
            fault("analytics line " + std::to_string(record.size() + 1) + " is not whole: " + line.substr(0, 80));
            event = Json::object();
        }
        record.push_back(std::move(event));
    }
    int cleared = 0;
    for (std::size_t i = 0; i < record.size(); ++i) {
        if (record[i].value("name", "") == "gameClear") cleared = record[i]["params"].value("level", 0);
    }
    const int expected = std::min(cleared + 1, levels);
    if (cleared > 0 && unlocked < expected) {
        fault("level " + std::to_string(cleared) + " is on record as cleared, yet the store unlocks only " +
              std::to_string(unlocked));
    }
    return unlocked;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: kill_stress DEPTHRUN RESOURCES WORKDIR KILLS [SEED]\n");
        return 2;
    }
    const std::string depthrun = argv[1];
    const fs::path resources = argv[2];
    const fs::path work = argv[3];
    const int kills = std::atoi(argv[4]);
    const std::uint64_t seed = argc > 5 ? std::strtoull(argv[5], nullptr, 10) : 1;
    const int levels = LevelCount(resources);
    if (levels <= 0) {
        std::fprintf(stderr, "kill_stress: no levels in %s\n", (resources / "Masters" / "stage_info.json").c_str());
        return 2;
    }
    std::mt19937_64 random(seed);
    Counts counts;
    fs::path data;
    int totalClears = 0;
    std::string ads;
    for (int kill = 0; kill < kills; ++kill) {
        if (data.empty()) {
            data = work / ("life-" + std::to_string(++counts.lives));
            fs::remove_all(data);
            fs::create_directories(data);
            // Some lives see interstitials and continues by ad, some no network at all.
            ads = std::uniform_int_distribution<int>(0, 3)(random) == 0 ? "init=never" : "init=0.2,fill=0.9,load=0.3,length=1";
        }
        const pid_t pid = Start(depthrun, resources, data, random(), ads);
        if (pid < 0) {
            std::perror("kill_stress: fork");
            return 2;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 450000)(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
            counts.faults.push_back("run " + std::to_string(kill + 1) + " ended before its kill (status " +
                                    std::to_string(status) + ")");
        }
        ++counts.kills;
        const std::size_t faultsBefore = counts.faults.size();
        const int unlocked = Check(data, levels, counts);
        for (std::size_t i = faultsBefore; i < counts.faults.size(); ++i) {
            counts.faults[i] = data.filename().string() + ", kill " + std::to_string(kill + 1) + ": " + counts.faults[i];
        }
        if (unlocked >= levels || counts.faults.size() > faultsBefore) {
            std::istringstream lines(ReadFile(data / "analytics.jsonl"));
            for (std::string line; std::getline(lines, line);) totalClears += line.find("\"gameClear\"") != std::string::npos;
            data.clear();  // a new life
        }
        if (counts.faults.size() > 20) break;
    }
    if (!data.empty()) {
        std::istringstream lines(ReadFile(data / "analytics.jsonl"));
        for (std::string line; std::getline(lines, line);) totalClears += line.find("\"gameClear\"") != std::string::npos;
    }
    counts.clearsOnRecord = totalClears;
    std::printf("kill_stress (seed %llu): %d kills in %d lives; %d stores checked, %d runs killed before their first save; "
                "%d clears on record; %zu faults\n",
                static_cast<unsigned long long>(seed), counts.kills, counts.lives, counts.storesChecked, counts.killedBeforeFirstSave, counts.clearsOnRecord,
                 counts.faults.size());
    for (const std::string& f : counts.faults) std::printf("  FAULT %s\n", f.c_str());
    if (counts.faults.empty()) fs::remove_all(work);
    return counts.faults.empty() ? 0 : 1;
}
