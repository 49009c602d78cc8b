#pragma once
// Stand-in for the analytics service: records each custom event as one JSON line
// ({"name": ..., "params": {...}}) appended to "analytics.jsonl" in the data folder, and as
// an "analytics" trace event. Parameters keep the order in which they were added.

#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace analytics {

using ParamValue = std::variant<int, bool>;
using Params = std::vector<std::pair<std::string, ParamValue>>;

class AnalyticsService {
public:
    static AnalyticsService& Instance();

    // Where the record file goes; without a folder events reach the trace only.
    void Open(const std::filesystem::path& dataDir);
    // Records one event; returns whether it was written to the record file. The record must
    // be a regular file: when it cannot be written (a FIFO or a device in its place, a full
    // disk) one error is logged and no more events go to it until the next Open.
    bool LogEvent(const std::string& name, const Params& params);
    const std::filesystem::path& RecordPath() const { return file_; }

private:
    std::filesystem::path file_;
    bool failed_ = false;
};

}  // namespace analytics
