#pragma once
// Writes trace events as one JSON object per line: {"frame": F, "t": T, "ev": NAME, ...}.
// "t" is game time in seconds, rounded to microseconds. A write that fails (a closed pipe, a
// full disk) ends the trace with one message on standard error; the game runs on.

#include <cstdio>
#include <string>

class TraceWriter {
public:
    // Opens `target` ("-" for standard output); false with `error` set when it cannot.
    bool Open(const std::string& target, std::string& error);
    ~TraceWriter();
    // Installs this writer as the engine's trace writer and forwards log lines as "log".
    void Install();
    void Uninstall();

private:
    void Write(const std::string& text);
    // Ends the trace after a failed write, with the reason (errno) on standard error.
    void Stop(int cause);

    std::FILE* out_ = nullptr;
    bool failed_ = false;  // a write failed: nothing more is written
    bool ownsFile_ = false;
    int logSink_ = 0;
};
