#pragma once
// Writes trace events as one JSON object per line: {"frame": F, "t": T, "ev": NAME, ...}.
// "t" is game time in seconds, rounded to microseconds.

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
    std::FILE* out_ = nullptr;
    bool ownsFile_ = false;
    int logSink_ = 0;
};
