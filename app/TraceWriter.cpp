#include "app/TraceWriter.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// A trace line to the page's console in one call: through stdout, emscripten's terminal takes
// it a character at a time, which a frame that says a few lines on a slow phone feels.
EM_JS(void, depthrun_print_line, (const char* text, int length), {
    out(UTF8ToString(text, length));
});
#endif

bool TraceWriter::Open(const std::string& target, std::string& error) {
    if (target == "-") {
        out_ = stdout;
        ownsFile_ = false;
        return true;
    }
    out_ = std::fopen(target.c_str(), "w");
    ownsFile_ = out_ != nullptr;
    if (!out_) error = "cannot write the trace file " + target;
    return out_ != nullptr;
}

TraceWriter::~TraceWriter() {
    Uninstall();
    if (ownsFile_ && out_) std::fclose(out_);
}

void TraceWriter::Install() {
    if (!out_) return;
    Trace::SetWriter([this](const char* ev, const Trace::Fields& fields) {
        Trace::Fields line = Trace::Fields::object();
        line["frame"] = Time::FrameCount();
        line["t"] = std::round(Time::Now() * 1e6) / 1e6;
        line["ev"] = ev;
        if (fields.is_object()) {
            for (const auto& [key, value] : fields.items()) line[key] = value;
        }
        // A log line may quote a damaged resource: bytes that are not UTF-8 become U+FFFD
        // rather than failing the write (and the game with it).
        const std::string text = line.dump(-1, ' ', false, Trace::Fields::error_handler_t::replace) + "\n";
        Write(text);
    });
    logSink_ = Log::AddSink([](LogSeverity severity, const std::string& text) {
        Trace::Emit("log", {{"severity", LogSeverityName(severity)}, {"text", text}});
    });
}

void TraceWriter::Write(const std::string& text) {
    if (failed_) return;
#ifdef __EMSCRIPTEN__
    if (out_ == stdout && !text.empty()) {
        depthrun_print_line(text.data(), static_cast<int>(text.size() - 1));  // the line, less its end
        return;
    }
#endif
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::ferror(out_)) Stop(errno);
}

void TraceWriter::Stop(int cause) {
    failed_ = true;
    std::fprintf(stderr, "depthrun: the trace cannot be written (%s); it stops here and the game runs on.\n",
                 cause ? std::strerror(cause) : "a short write");
}

void TraceWriter::Uninstall() {
    if (logSink_) Log::RemoveSink(logSink_);
    logSink_ = 0;
    if (out_) {
        Trace::ClearWriter();
        errno = 0;
        if (!failed_ && std::fflush(out_) != 0) Stop(errno);
    }
}
