#pragma once
// Writes 16-bit PCM to a WAV file as it comes: the header is written first and its lengths
// filled in on Close (or when the writer goes), so that a run that is cut short still leaves
// a file that plays up to where it stopped writing.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Creates (or replaces) `path` for `channels` interleaved channels at `rate`; false with a
    // reason when it cannot be written.
    bool Open(const std::string& path, int rate, int channels, std::string& error);
    // Appends interleaved samples; false once a write has failed (the reason in LastError).
    bool Write(std::span<const std::int16_t> samples);
    // Fills in the header's lengths and closes the file; false if that failed.
    bool Close();
    bool IsOpen() const { return file_ != nullptr; }
    const std::string& LastError() const { return error_; }

private:
    bool WriteHeader();

    std::FILE* file_ = nullptr;
    std::string path_;
    int rate_ = 0;
    int channels_ = 0;
    std::uint64_t dataBytes_ = 0;
    bool failed_ = false;
    std::string error_;
};
