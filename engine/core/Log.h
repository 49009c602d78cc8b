#pragma once
// The engine's log: debug, info, warning and error lines, fanned out to sinks.
// The console sink prints warnings and errors to stderr; tests capture lines with LogCapture.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class LogSeverity { Debug, Info, Warning, Error };

const char* LogSeverityName(LogSeverity severity);

class Log {
public:
    using Sink = std::function<void(LogSeverity, const std::string&)>;

    static void Debug(std::string_view text) { Write(LogSeverity::Debug, text); }
    static void Info(std::string_view text) { Write(LogSeverity::Info, text); }
    static void Warning(std::string_view text) { Write(LogSeverity::Warning, text); }
    static void Error(std::string_view text) { Write(LogSeverity::Error, text); }
    static void Write(LogSeverity severity, std::string_view text);

    // Adds a sink that receives every line; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // Lines at or above this severity go to stderr (default: Warning).
    static void SetConsoleThreshold(LogSeverity severity);
};

// Records every log line written while it is alive (for tests).
class LogCapture {
public:
    struct Entry {
        LogSeverity severity;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& Entries() const { return entries_; }
    // Number of lines with exactly this severity and text.
    int Count(LogSeverity severity, std::string_view text) const;
    int CountAtLeast(LogSeverity severity) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
    int sinkId_;
};
