#pragma once
// Stand-in for the analytics service: records each custom event as one JSON line
// ({"name": ..., "params": {...}}) appended to "analytics.jsonl" in the data folder, and as
// an "analytics" trace event. Parameters keep the order in which they were added.

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct stat;

namespace analytics {

using ParamValue = std::variant<int, bool>;
using Params = std::vector<std::pair<std::string, ParamValue>>;

class AnalyticsService {
public:
    static AnalyticsService& Instance();
    AnalyticsService() = default;
    ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    // Where the record file goes, opened (and made) at once; without a folder events reach
    // the trace only.
    void Open(const std::filesystem::path& dataDir);
    // Records one event; returns whether it was written to the record file. The record is a
    // regular file of the data folder: a link, FIFO or device in its place is moved aside
    // (DataFile). When it cannot be written (a full disk) one error is logged per reason and
    // the line is not kept in part; the next event tries again.
    bool LogEvent(const std::string& name, const Params& params);
    const std::filesystem::path& RecordPath() const { return file_; }

private:
    // Appends `line` to the record; false with `error` set when it cannot. A write that fails
    // part way is cut back off, so no part of a line stays.
    bool AppendLine(const std::string& line, std::string& error);
    // Opens the record (made if missing) and tells what it is now; false with `error` set.
    bool OpenRecord(struct stat& held, std::string& error);
    void Close();

    std::filesystem::path file_;
    int fd_ = -1;              // the record, kept open between events
    long long cleanEnd_ = -1;  // its size after this service's last line (which ends a line)
    std::set<std::string> said_;  // the reasons of failed writes logged since the last that worked
};

}  // namespace analytics
