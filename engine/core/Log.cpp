/*
 * Sends a line to stderr when it is severe enough, and to the registered sinks whatever its
 * severity. The sinks, their id counter and the threshold live in the current engine context,
 * which is looked up on each call because a reset replaces it. LogCapture is a sink bound to an
 * object's life, registered on construction and removed on destruction.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

#include "engine/core/EngineContext.h"

namespace {
using SinkEntry = EngineContext::Installed::LogSink;
EngineContext::Installed& State() { return EngineContext::Current().installed; }
}  // namespace

const char* LogSeverityName(LogSeverity severity) {
    switch (severity) {
        case LogSeverity::Debug: return "debug";
        case LogSeverity::Info: return "info";
        case LogSeverity::Warning: return "warning";
        case LogSeverity::Error: return "error";
    }
    return "error";
}

void Log::Write(LogSeverity severity, std::string_view text) {
    EngineContext::Installed& state = State();
    const std::string line(text);
    // Relies on the enumerators rising from Debug to Error: with Warning as the threshold, an Info
    // line is not printed but still reaches the sinks.
    if (severity >= state.consoleThreshold) {
        std::fprintf(stderr, "[%s] %s\n", LogSeverityName(severity), line.c_str());
    }
    // Copy: a sink may add or remove sinks while it runs.
    const std::vector<SinkEntry> sinks = state.logSinks;
    // A sink removed during this loop still gets the line; one added waits for the next Write.
    for (const SinkEntry& entry : sinks) entry.sink(severity, line);
}

int Log::AddSink(Sink sink) {
    EngineContext::Installed& state = State();
    const int id = state.nextLogSinkId++;
    state.logSinks.push_back({id, std::move(sink)});
    return id;
}

// An id that is not registered changes nothing.
void Log::RemoveSink(int id) {
    auto& sinks = State().logSinks;
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->id == id) {
            sinks.erase(it);
            return;
        }
    }
}

void Log::SetConsoleThreshold(LogSeverity severity) { State().consoleThreshold = severity; }

LogCapture::LogCapture()
    : sinkId_(Log::AddSink([this](LogSeverity s, const std::string& t) { entries_.push_back({s, t}); })) {}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

int LogCapture::Count(LogSeverity severity, std::string_view text) const {
    int n = 0;
    for (const Entry& e : entries_) n += (e.severity == severity && e.text == text) ? 1 : 0;
    return n;
}

int LogCapture::CountAtLeast(LogSeverity severity) const {
    int n = 0;
    for (const Entry& e : entries_) n += e.severity >= severity ? 1 : 0;
    return n;
}
