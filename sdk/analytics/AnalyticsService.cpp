#include "sdk/analytics/AnalyticsService.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define DEPTHRUN_HAS_POSIX_FILES 1
#endif

namespace analytics {

// Instance(): game/services/GameServices.cpp, whose struct owns the service.

namespace {

// Appends `line` to the record; false with `error` set when it cannot. Only a regular file
// is written: a FIFO in its place would block the game at the open (or at the write once
// its reader stops), and a device is not a record.
bool AppendLine(const std::filesystem::path& file, const std::string& line, std::string& error) {
#ifdef DEPTHRUN_HAS_POSIX_FILES
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = "it is not a regular file";
        return false;
    }
    // Non-blocking all the same, should a FIFO take the name between the two looks.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::string("it cannot be opened: ") + std::strerror(errno);
        return false;
    }
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) {
        error = "it is not a regular file";
    } else {
        ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
        if (!ok) error = std::string("it cannot be written: ") + std::strerror(errno);
    }
    ::close(fd);
    return ok;
#else
    std::error_code ec;
    if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec)) {
        error = "it is not a regular file";
        return false;
    }
    std::FILE* f = std::fopen(file.string().c_str(), "ab");
    if (!f) {
        error = "it cannot be opened";
        return false;
    }
    bool ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok) error = "it cannot be written";
    return ok;
#endif
}

}  // namespace

void AnalyticsService::Open(const std::filesystem::path& dataDir) {
    file_.clear();
    failed_ = false;
    if (dataDir.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    file_ = dataDir / "analytics.jsonl";
}

bool AnalyticsService::LogEvent(const std::string& name, const Params& params) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) {
        std::visit([&p, &key = key](auto v) { p[key] = v; }, value);
    }
    Trace::Emit("analytics", {{"name", name}, {"params", p}});
    if (file_.empty() || failed_) return false;
    const std::string line =
        nlohmann::ordered_json{{"name", name}, {"params", p}}.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
        "\n";
    std::string error;
    if (AppendLine(file_, line, error)) return true;
    // Said once; the events go on reaching the trace.
    failed_ = true;
    Log::Error("Analytics record " + file_.string() + " cannot be written (" + error + "); events are not recorded.");
    return false;
}

}  // namespace analytics
