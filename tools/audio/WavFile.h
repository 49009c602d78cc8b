#pragma once
// Reads and writes 16-bit PCM WAV files (mono or stereo, any rate) as AudioBuffers.

#include <filesystem>
#include <optional>
#include <string>

#include "tools/audio/AudioBuffer.h"

class WavFile {
public:
    // The file's sound, or nothing with `whyNot` set to a one-line reason ("not a RIFF WAVE
    // file", "8-bit samples; only 16-bit PCM is measured", ...). A data chunk that claims more
    // bytes than the file holds (a recording cut short) gives the whole frames that are there.
    static std::optional<AudioBuffer> Read(const std::filesystem::path& file, std::string& whyNot);
    // Writes `sound` as 16-bit PCM (samples rounded and clamped to -32768 … 32767); false
    // when the file cannot be written.
    static bool Write(const std::filesystem::path& file, const AudioBuffer& sound);
};
