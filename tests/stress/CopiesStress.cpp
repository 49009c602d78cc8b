// Several copies of the real game on one data folder at once, started, quitting and killed at
// random moments, while a watcher reads the folder: what a player keeps must never be lost.
//
//   copies_stress DEPTHRUN RESOURCES WORKDIR SECONDS [SEED]
//
// The run is a series of "lives", each a fresh data folder and 2 … 8 s of wall time. A life has
// two to six slots, each running copies of the game one after another, a pause of 0 … 400 ms
// between them; so two to six copies (`--headless`, three in four with the bot playing and
// `--autoplay-mistakes 0.05`, the others idle on stage select) run at once, each started with
// its own seed, ad settings and fate: it quits on its own (`--max-seconds` 20 … 1500), or it is
// sent SIGKILL or SIGTERM 0 … 2.5 s after its start. At the life's end the copies still running
// are killed or terminated. Between and after those events the watcher reads the folder, with
// read-only opens that follow no link and never block:
//  - settings.json, once it has been there, is never absent, never empty, always a whole JSON
//    object, and nothing is moved aside as unreadable;
//  - the progress in it never goes back: unlocked_level and the hint counts never drop,
//    game_finished never goes from 1 to 0, and a level's best_time_ms_NN and best_deaths_NN
//    never rise nor vanish;
//  - every line of analytics.jsonl is whole JSON with a name, the file never shrinks, and no
//    line is left cut once every copy has ended;
//  - the store is never behind a clear that the record reports (the record is read first);
//  - no copy logs an error (its standard error and trace are kept outside the data folder; the
//    one line that says the game is already running with that folder is no fault), nor ends by
//    a signal it was not sent, nor refuses its command line.
// All choices come from SEED (each slot's from its own generator, so that the n-th copy of a
// slot is the same in every run of a seed); the moments are wall time, so two runs of a seed
// differ in what the copies meet. A copy's output is kept beside the folder, in `traces/`.
// Prints the counts; exits 1 on a fault.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/stress/StressFiles.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kMaxCopies = 6;
constexpr int kMaxExamplesPerKind = 3;
// A copy still running this long after its SIGTERM gets a SIGKILL, so that no hang holds the run.
constexpr std::chrono::seconds kTermGrace{10};

using stress::LevelCount;
using stress::ReadFile;

// Faults by kind: every one counted, the first few different ones of each kind kept to print.
class Faults {
public:
    void Add(const std::string& kind, const std::string& where, const std::string& what) {
        std::vector<std::string>& examples = byKind_[kind];
        ++counts_[kind];
        const std::string example = where + ": " + what;
        const bool known = std::find(examples.begin(), examples.end(), example) != examples.end();
        if (!known && static_cast<int>(examples.size()) < kMaxExamplesPerKind) examples.push_back(example);
    }
    int Total() const {
        int total = 0;
        for (const auto& [kind, count] : counts_) total += count;
        return total;
    }
    void Print() const {
        for (const auto& [kind, count] : counts_) {
            std::printf("  FAULT %s: %d\n", kind.c_str(), count);
            for (const std::string& e : byKind_.at(kind)) std::printf("    %s\n", e.c_str());
        }
    }

private:
    std::map<std::string, int> counts_;
    std::map<std::string, std::vector<std::string>> byKind_;
};

// A file read once, read-only and without following a link or blocking on a FIFO.
struct Snapshot {
    int error = 0;  // errno of the open or the read; 0 when read
    struct stat st {};
    std::string text;
};

Snapshot ReadSnapshot(const fs::path& file, off_t from = 0) {
    Snapshot s;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        s.error = errno;
        return s;
    }
    if (::fstat(fd, &s.st) != 0) {
        s.error = errno;
    } else if (s.st.st_size > from) {
        s.text.resize(static_cast<std::size_t>(s.st.st_size - from));
        std::size_t got = 0;
        while (got < s.text.size()) {
            const ssize_t n = ::pread(fd, s.text.data() + got, s.text.size() - got, from + static_cast<off_t>(got));
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        s.text.resize(got);
    }
    ::close(fd);
    return s;
}

// What in a store is progress: values that a later store may only raise (or, for records, lower).
struct Progress {
    int unlocked = 0;
    int finished = 0;
    std::map<std::string, int> upward;    // hint counts
    std::map<std::string, int> downward;  // best_time_ms_NN, best_deaths_NN
};

Progress ProgressOf(const Json& store) {
    const auto number = [&store](const std::string& key) {
        const auto it = store.find(key);
        return it != store.end() && it->is_number_integer() ? std::optional<int>(it->get<int>()) : std::nullopt;
    };
    Progress p;
    p.unlocked = number("unlocked_level").value_or(1);
    p.finished = number("game_finished").value_or(0);
    for (const char* key : {"hint_jump_count", "hint_steer_count"}) p.upward[key] = number(key).value_or(0);
    for (auto it = store.begin(); it != store.end(); ++it) {
        const bool record = it.key().rfind("best_time_ms_", 0) == 0 || it.key().rfind("best_deaths_", 0) == 0;
        if (record && it->is_number_integer()) p.downward[it.key()] = it->get<int>();
    }
    return p;
}

// Reads one data folder over and over and keeps what it saw last, to compare the next look with.
class FolderWatcher {
public:
    FolderWatcher(fs::path data, std::string life, int levels, Faults& faults)
        : data_(std::move(data)), life_(std::move(life)), levels_(levels), faults_(faults) {}

    // One look: the record first, then the store, then the folder's names.
    void Look() {
        ++looks_;
        ReadRecord();
        ReadStore();
        ScanNames();
    }
    // The last look, once no copy runs: a cut last line of the record is a fault now.
    void LookLast() {
        Look();
        if (!tail_.empty()) Fault("cut analytics line", "analytics.jsonl ends in a cut line: " + tail_.substr(0, 80));
    }
    long looks() const { return looks_; }
    long storesRead() const { return storesRead_; }
    long lines() const { return lines_; }
    int clears() const { return clears_; }
    int unlocked() const { return last_ ? last_->unlocked : 0; }
    int leftovers() const;

private:
    void Fault(const std::string& kind, const std::string& what) { faults_.Add(kind, life_, what); }
    void ReadRecord();
    void ReadLine(const std::string& line);
    void ReadStore();
    void CompareProgress(const Progress& now);
    void ScanNames();

    fs::path data_;
    std::string life_;
    int levels_;
    Faults& faults_;
    long looks_ = 0;
    long storesRead_ = 0;
    long lines_ = 0;
    int clears_ = 0;
    int highestCleared_ = 0;
    off_t recordRead_ = 0;  // bytes of analytics.jsonl taken as whole lines
    std::string tail_;      // the bytes after the last newline at the last look
    bool storeSeen_ = false;
    ino_t storeInode_ = 0;
    std::string storeText_;
    std::optional<Progress> last_;
    std::set<std::string> asideSeen_;
};

void FolderWatcher::ReadRecord() {
    Snapshot s = ReadSnapshot(data_ / "analytics.jsonl", recordRead_);
    if (s.error == ENOENT && recordRead_ == 0) return;
    if (s.error != 0) {
        Fault("analytics record unreadable", std::string("analytics.jsonl: ") + std::strerror(s.error));
        return;
    }
    if (s.st.st_size < recordRead_) {
        Fault("analytics record shrank", "analytics.jsonl went from " + std::to_string(recordRead_) + " to " +
                                             std::to_string(s.st.st_size) + " bytes");
        recordRead_ = 0;
        tail_.clear();
        return;
    }
    const std::size_t end = s.text.rfind('\n');
    const std::size_t whole = end == std::string::npos ? 0 : end + 1;
    std::istringstream lines(s.text.substr(0, whole));
    for (std::string line; std::getline(lines, line);) ReadLine(line);
    recordRead_ += static_cast<off_t>(whole);
    tail_ = s.text.substr(whole);
}

void FolderWatcher::ReadLine(const std::string& line) {
    ++lines_;
    const Json event = Json::parse(line, nullptr, false);
    if (event.is_discarded() || !event.is_object() || !event.contains("name")) {
        Fault("analytics line not whole", "line " + std::to_string(lines_) + ": " + line.substr(0, 80));
        return;
    }
    if (event.value("name", "") != "gameClear" || !event.contains("params") || !event["params"].is_object()) return;
    ++clears_;
    highestCleared_ = std::max(highestCleared_, event["params"].value("level", 0));
}

void FolderWatcher::ReadStore() {
    Snapshot s = ReadSnapshot(data_ / "settings.json");
    if (s.error == ENOENT) {
        if (storeSeen_) Fault("store absent", "settings.json was there and is gone");
        storeSeen_ = false;  // once per absence
        return;
    }
    if (s.error != 0) {
        Fault("store unreadable", std::string("settings.json: ") + std::strerror(s.error));
        return;
    }
    // The same file with the same bytes: nothing new since the last look. (A file's times are
    // too coarse to tell two quick saves apart, and a new file may get a freed inode's number.)
    if (storeSeen_ && s.st.st_ino == storeInode_ && s.text == storeText_) return;
    storeSeen_ = true;
    storeInode_ = s.st.st_ino;
    storeText_ = s.text;
    ++storesRead_;
    if (s.text.empty()) {
        Fault("store empty", "settings.json has 0 bytes");
        return;
    }
    const Json store = Json::parse(s.text, nullptr, false);
    if (store.is_discarded() || !store.is_object()) {
        Fault("store not whole", "settings.json is not a whole JSON object (" + std::to_string(s.text.size()) + " bytes)");
        return;
    }
    CompareProgress(ProgressOf(store));
}

void FolderWatcher::CompareProgress(const Progress& now) {
    const auto was = [](const std::string& key, int from, int to) {
        return key + " went from " + std::to_string(from) + " to " + std::to_string(to);
    };
    if (last_) {
        if (now.unlocked < last_->unlocked) Fault("progress went back", was("unlocked_level", last_->unlocked, now.unlocked));
        if (now.finished < last_->finished) Fault("progress went back", was("game_finished", last_->finished, now.finished));
        for (const auto& [key, value] : last_->upward) {
            if (now.upward.at(key) < value) Fault("progress went back", was(key, value, now.upward.at(key)));
        }
        for (const auto& [key, value] : last_->downward) {
            const auto it = now.downward.find(key);
            if (it == now.downward.end()) Fault("progress went back", key + " (" + std::to_string(value) + ") vanished");
            else if (it->second > value) Fault("progress went back", was(key, value, it->second));
        }
    }
    const int expected = std::min(highestCleared_ + 1, levels_);
    if (highestCleared_ > 0 && now.unlocked < expected) {
        Fault("store behind the record", "level " + std::to_string(highestCleared_) +
                                             " is on record as cleared, yet the store unlocks only " +
                                             std::to_string(now.unlocked));
    }
    if (highestCleared_ >= levels_ && now.finished != 1) {
        Fault("store behind the record", "the last level is on record as cleared, yet game_finished is not 1");
    }
    last_ = now;  // each step back is counted once
}

void FolderWatcher::ScanNames() {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(data_, ec)) {
        const std::string name = e.path().filename().string();
        if (name.find("unreadable") == std::string::npos || !asideSeen_.insert(name).second) continue;
        Fault("store moved aside", name);
    }
}

// The store's temporary files in the folder now (those that killed copies left, say).
int FolderWatcher::leftovers() const {
    int n = 0;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(data_, ec)) {
        const std::string name = e.path().filename().string();
        n += name.rfind("settings.json", 0) == 0 && name.find(".tmp") != std::string::npos;
    }
    return n;
}

enum class Fate { Quit, Kill, Term };

struct Copy {
    std::string name;  // "slot.n"
    pid_t pid = -1;
    bool bot = true;
    Fate fate = Fate::Quit;
    Clock::time_point signalAt;
    bool signalled = false;
    bool escalated = false;  // sent SIGKILL after its SIGTERM's grace
    fs::path trace;
    fs::path log;  // its standard error, unbuffered: what a killed copy logged is all there
};

struct Counts {
    int lives = 0;
    int copies = 0;
    int bots = 0;
    int idle = 0;
    int mostAtOnce = 0;
    int killed = 0;
    int terminated = 0;
    int quit = 0;
    int endedOtherwise = 0;  // ended on its own with a status other than 0, or before its signal
    int escalated = 0;
    long saves = 0;
    int copiesThatSaved = 0;
    long looks = 0;
    long storesRead = 0;
    long lines = 0;
    int clears = 0;
    int leftovers = 0;
    int highestUnlocked = 0;
};

// Everything a life's copies are started with.
struct Launch {
    std::string life;  // "life-N", in messages
    std::string depthrun;
    fs::path resources;
    fs::path data;
    fs::path logs;
};

std::string DrawAds(std::mt19937_64& random) {
    switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0: return "init=never";
        case 1: return "init=0,fill=1,load=0.1,length=0.5";
        case 2: return "init=0.5,fill=0.5,load=1,length=3,reward=0";
        default: return "init=0.2,fill=0.9,load=0.3,length=1";
    }
}

// Draws a copy's kind, fate and options and starts it; the pid is -1 when fork failed.
Copy StartCopy(const Launch& launch, const std::string& name, std::mt19937_64& random) {
    Copy copy;
    copy.name = name;
    copy.bot = std::uniform_int_distribution<int>(0, 3)(random) != 0;
    const int fate = std::uniform_int_distribution<int>(0, 9)(random);
    copy.fate = fate < 4 ? Fate::Quit : fate < 7 ? Fate::Kill : Fate::Term;
    copy.signalAt = Clock::now() + std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 2500)(random));
    // Headless, the bot plays a few hundred game seconds in a second of wall time.
    const int seconds = copy.fate == Fate::Quit ? std::uniform_int_distribution<int>(20, 1500)(random) : 100000;
    copy.trace = launch.logs / ("copy-" + name + ".trace");
    copy.log = launch.logs / ("copy-" + name + ".stderr");
    std::vector<std::string> args = {launch.depthrun, "--headless", "--seed", std::to_string(random()),
                                     "--resources", launch.resources.string(), "--data-dir", launch.data.string(),
                                     "--ads", DrawAds(random), "--max-seconds", std::to_string(seconds),
                                     "--trace", copy.trace.string()};
    if (copy.bot) args.insert(args.end(), {"--autoplay", "--autoplay-mistakes", "0.05"});
    copy.pid = ::fork();
    if (copy.pid != 0) return copy;
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::freopen("/dev/null", "r", stdin);
    std::freopen("/dev/null", "w", stdout);
    std::freopen(copy.log.c_str(), "w", stderr);
    ::execv(argv[0], argv.data());
    std::_Exit(127);
}

// Reads what an ended copy left: counts the saves in its trace (a killed copy's trace may lack
// its last few), faults each error it logged.
void ReadOutput(const Copy& copy, const std::string& life, Counts& counts, Faults& faults) {
    std::istringstream trace(ReadFile(copy.trace));
    long saves = 0;
    for (std::string line; std::getline(trace, line);) saves += line.find("\"ev\":\"save\"") != std::string::npos;
    counts.saves += saves;
    counts.copiesThatSaved += saves > 0;
    std::istringstream log(ReadFile(copy.log));
    const std::string error = "[error] ";
    for (std::string line; std::getline(log, line);) {
        if (line.rfind(error, 0) != 0) continue;
        // The one line a copy says when another one already holds the folder is no fault.
        if (line.find("already running") != std::string::npos) continue;
        faults.Add("error logged", life + ", copy " + copy.name, line.substr(error.size(), 160));
    }
}

// Judges how an ended copy ended against its fate.
void JudgeEnd(const Copy& copy, int status, const std::string& life, Counts& counts, Faults& faults) {
    const std::string who = life + ", copy " + copy.name;
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        const bool sent = copy.signalled && (sig == (copy.fate == Fate::Kill ? SIGKILL : SIGTERM) ||
                                             (copy.escalated && sig == SIGKILL));
        if (!sent) faults.Add("copy crashed", who, std::string("ended by signal ") + strsignal(sig));
        (sig == SIGKILL ? counts.killed : counts.terminated) += sent;
        return;
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 2 || code == 3 || code == 4 || code == 127) {
        faults.Add("copy refused its start", who, "exit status " + std::to_string(code) + " (see " + copy.trace.string() + ")");
    }
    if (copy.signalled && copy.fate == Fate::Term && code == 0) {
        ++counts.terminated;
    } else if (!copy.signalled && code == 0) {
        ++counts.quit;
    } else {
        ++counts.endedOtherwise;
    }
}

// One of a life's places for a copy: when its copy ends, the next one starts there after a
// pause. Each slot draws from its own generator, so that the n-th copy of a slot has the same
// options and fate in every run of a seed, whatever the timing did to the others.
struct Slot {
    std::mt19937_64 random;
    int started = 0;
    Clock::time_point nextStart;
    std::optional<Copy> copy;
};

// One life: a fresh folder, two to six slots of copies started, signalled and reaped until its
// time is over.
class Life {
public:
    Life(const Launch& launch, int levels, std::mt19937_64& random, Counts& counts, Faults& faults);
    void Run(Clock::time_point until);

private:
    void StartDue(Slot& slot, int index);
    void SignalDue(Copy& copy);
    void Reap(Slot& slot);
    void EndAll();
    int Running() const;

    const Launch& launch_;
    Counts& counts_;
    Faults& faults_;
    FolderWatcher watcher_;
    std::vector<Slot> slots_;
};

Life::Life(const Launch& launch, int levels, std::mt19937_64& random, Counts& counts, Faults& faults)
    : launch_(launch), counts_(counts), faults_(faults), watcher_(launch.data, launch.life, levels, faults) {
    slots_.resize(static_cast<std::size_t>(std::uniform_int_distribution<int>(2, kMaxCopies)(random)));
    const Clock::time_point now = Clock::now();
    for (Slot& slot : slots_) {
        slot.random.seed(random());
        slot.nextStart = now + std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 400)(slot.random));
    }
}

void Life::Run(Clock::time_point until) {
    while (Clock::now() < until) {
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            Slot& slot = slots_[i];
            if (!slot.copy) StartDue(slot, static_cast<int>(i) + 1);
            if (slot.copy) SignalDue(*slot.copy);
            if (slot.copy) Reap(slot);
        }
        watcher_.Look();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    EndAll();
    watcher_.LookLast();
    counts_.looks += watcher_.looks();
    counts_.storesRead += watcher_.storesRead();
    counts_.lines += watcher_.lines();
    counts_.clears += watcher_.clears();
    counts_.leftovers += watcher_.leftovers();
    counts_.highestUnlocked = std::max(counts_.highestUnlocked, watcher_.unlocked());
}

int Life::Running() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.copy.has_value(); }));
}

void Life::StartDue(Slot& slot, int index) {
    if (Clock::now() < slot.nextStart) return;
    const std::string name = std::to_string(index) + "." + std::to_string(++slot.started);
    Copy copy = StartCopy(launch_, name, slot.random);
    if (copy.pid < 0) {
        faults_.Add("fork failed", launch_.life, std::strerror(errno));
        slot.nextStart = Clock::now() + std::chrono::milliseconds(400);
        return;
    }
    ++counts_.copies;
    (copy.bot ? counts_.bots : counts_.idle) += 1;
    slot.copy = copy;
    counts_.mostAtOnce = std::max(counts_.mostAtOnce, Running());
}

// Sends the copy its signal once due, and a SIGKILL if it outlived its SIGTERM's grace.
void Life::SignalDue(Copy& copy) {
    const Clock::time_point now = Clock::now();
    if (copy.fate == Fate::Quit || now < copy.signalAt) return;
    if (!copy.signalled) {
        ::kill(copy.pid, copy.fate == Fate::Kill ? SIGKILL : SIGTERM);
        copy.signalled = true;
    } else if (copy.fate == Fate::Term && !copy.escalated && now > copy.signalAt + kTermGrace) {
        ::kill(copy.pid, SIGKILL);
        copy.escalated = true;
        ++counts_.escalated;
    }
}

// Collects the slot's copy if it ended, judges it and looks at the folder right after; the
// slot's next copy starts after a pause.
void Life::Reap(Slot& slot) {
    int status = 0;
    if (::waitpid(slot.copy->pid, &status, WNOHANG) != slot.copy->pid) return;
    JudgeEnd(*slot.copy, status, launch_.life, counts_, faults_);
    ReadOutput(*slot.copy, launch_.life, counts_, faults_);
    watcher_.Look();
    slot.copy.reset();
    slot.nextStart = Clock::now() + std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 400)(slot.random));
}

// The life is over: each copy still running is killed or terminated (its own fate, or drawn).
void Life::EndAll() {
    const Clock::time_point now = Clock::now();
    for (Slot& slot : slots_) {
        if (!slot.copy) continue;
        Copy& copy = *slot.copy;
        if (copy.fate == Fate::Quit) copy.fate = std::uniform_int_distribution<int>(0, 1)(slot.random) ? Fate::Kill : Fate::Term;
        if (!copy.signalled) copy.signalAt = now;
    }
    while (Running() > 0) {
        for (Slot& slot : slots_) {
            if (slot.copy) SignalDue(*slot.copy);
            if (slot.copy) Reap(slot);
        }
        watcher_.Look();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
}

void PrintCounts(std::uint64_t seed, int seconds, const Counts& c, const Faults& faults) {
    std::printf("copies_stress (seed %llu, %d s): %d copies (%d bots, %d idle) in %d lives, at most %d at once; "
                "%d killed (SIGKILL), %d terminated (SIGTERM), %d quit on their own, %d ended otherwise, "
                "%d needed a SIGKILL after their SIGTERM; "
                "%ld saves by %d copies; %ld looks at the folder, %ld stores read, %ld analytics lines, %d clears on "
                "record, highest unlocked level %d; %d temporary files left at the lives' ends; %d faults\n",
                static_cast<unsigned long long>(seed), seconds, c.copies, c.bots, c.idle, c.lives, c.mostAtOnce, c.killed,
                c.terminated, c.quit, c.endedOtherwise, c.escalated, c.saves, c.copiesThatSaved, c.looks, c.storesRead, c.lines,
                c.clears, c.highestUnlocked, c.leftovers, faults.Total());
    faults.Print();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: copies_stress DEPTHRUN RESOURCES WORKDIR SECONDS [SEED]\n");
        return 2;
    }
    Launch launch{{}, argv[1], argv[2], {}, {}};
    const fs::path work = argv[3];
    const int seconds = std::atoi(argv[4]);
    const std::uint64_t seed = argc > 5 ? std::strtoull(argv[5], nullptr, 10) : 1;
    const int levels = LevelCount(launch.resources);
    if (levels <= 0 || seconds <= 0) {
        std::fprintf(stderr, "copies_stress: %s\n", seconds <= 0 ? "SECONDS must be above 0" : "no levels in the resources");
        return 2;
    }
    std::mt19937_64 random(seed);
    Counts counts;
    Faults faults;
    const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        launch.life = "life-" + std::to_string(++counts.lives);
        launch.data = work / launch.life / "data";
        launch.logs = work / launch.life / "traces";
        fs::remove_all(work / launch.life);
        fs::create_directories(launch.data);
        fs::create_directories(launch.logs);
        const auto length = std::chrono::milliseconds(std::uniform_int_distribution<int>(2000, 8000)(random));
        Life(launch, levels, random, counts, faults).Run(std::min(end, Clock::now() + length));
    }
    PrintCounts(seed, seconds, counts, faults);
    if (faults.Total() == 0) fs::remove_all(work);
    return faults.Total() == 0 ? 0 : 1;
}
