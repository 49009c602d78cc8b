#include "sdk/analytics/AnalyticsService.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/DataFile.h"
#include "sdk/SdkContext.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define DEPTHRUN_HAS_POSIX_FILES 1
#endif

namespace analytics {

namespace {

#ifdef DEPTHRUN_HAS_POSIX_FILES

// True when the record's last byte ends a line (or it is empty): a run killed in the middle of
// a write leaves a cut line, which the next line must not join.
bool EndsWithNewline(int fd, off_t size) {
    char last = '\n';
    return size == 0 || ::pread(fd, &last, 1, size - 1) != 1 || last == '\n';
}

#endif

}  // namespace

AnalyticsService& AnalyticsService::Instance() {
    return SdkContext::Current().analyticsService.GetOrMake([] { return new AnalyticsService(); });
}

AnalyticsService::~AnalyticsService() { Close(); }

void AnalyticsService::Open(const std::filesystem::path& dataDir) {
    Close();
    file_.clear();
    said_.clear();
    if (dataDir.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    file_ = dataDir / "analytics.jsonl";
#ifdef DEPTHRUN_HAS_POSIX_FILES
    // Opened now, at start-up, rather than in the frame of the first event; a failure is
    // tried again, and said, at that event.
    std::string error;
    struct stat held {};
    OpenRecord(held, error);
#endif
}

void AnalyticsService::Close() {
#ifdef DEPTHRUN_HAS_POSIX_FILES
    if (fd_ >= 0) ::close(fd_);
#endif
    fd_ = -1;
    cleanEnd_ = -1;
}

#ifdef DEPTHRUN_HAS_POSIX_FILES

bool AnalyticsService::OpenRecord(struct stat& held, std::string& error) {
    Close();
    fd_ = DataFile::OpenRegular(file_, O_RDWR | O_APPEND | O_CREAT, error);  // read: its last byte
    if (fd_ < 0) return false;
    if (::fstat(fd_, &held) != 0) {
        error = std::string("it cannot be read: ") + std::strerror(errno);
        Close();
        return false;
    }
    return true;
}

// The record stays open between events, and each is one write: on a phone's browser every
// call on a file is a call out of the game's code. It is opened again when the name no longer
// leads to it (removed, replaced, moved away) or it cannot be told.
bool AnalyticsService::AppendLine(const std::string& line, std::string& error) {
    struct stat held {};
    struct stat there {};
    const bool current = fd_ >= 0 && ::fstat(fd_, &held) == 0 && ::lstat(file_.c_str(), &there) == 0 &&
                         held.st_dev == there.st_dev && held.st_ino == there.st_ino;
    if (!current && !OpenRecord(held, error)) return false;
    // A record this service left ending a line needs no look at its last byte.
    const bool clean = held.st_size == cleanEnd_ || EndsWithNewline(fd_, held.st_size);
    const std::string bytes = clean ? line : "\n" + line;
    if (!DataFile::WriteAll(fd_, bytes)) {
        error = std::string("the write failed: ") + std::strerror(errno);
        if (::ftruncate(fd_, held.st_size) != 0) error += " (a part of the line stays)";
        Close();
        return false;
    }
    cleanEnd_ = held.st_size + static_cast<off_t>(bytes.size());
    return true;
}

#else

bool AnalyticsService::AppendLine(const std::string& line, std::string& error) {
    std::error_code ec;
    if (std::filesystem::exists(file_, ec) && !std::filesystem::is_regular_file(file_, ec)) {
        error = "it is not a regular file";
        return false;
    }
    std::FILE* f = std::fopen(file_.string().c_str(), "ab");
    if (!f) {
        error = "it cannot be opened";
        return false;
    }
    bool ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok) error = "it cannot be written";
    return ok;
}

#endif

bool AnalyticsService::LogEvent(const std::string& name, const Params& params) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) {
        std::visit([&p, &key = key](auto v) { p[key] = v; }, value);
    }
    Trace::Emit("analytics", {{"name", name}, {"params", p}});
    if (file_.empty()) return false;
    const std::string line =
        nlohmann::ordered_json{{"name", name}, {"params", p}}.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
        "\n";
    std::string error;
    if (AppendLine(line, error)) {
        if (!said_.empty()) Log::Info("Analytics record " + file_.string() + " written again.");
        said_.clear();
        return true;
    }
    // Said once per reason while it lasts; the events go on reaching the trace.
    if (said_.insert(error).second) {
        Log::Error("Analytics record " + file_.string() + " cannot be written (" + error +
                   "); events are not recorded until it can be.");
    }
    return false;
}

}  // namespace analytics
