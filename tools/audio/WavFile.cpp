/*
 * Decodes 16-bit RIFF WAVE bytes into one float vector per channel and encodes such vectors back.
 * Reading loads the whole file, walks its chunks from offset 12, keeps the format from a fmt chunk
 * and decodes the first data chunk after it; fmt has to come first because the sample layout
 * depends on it. Writing emits a fixed 44-byte header and then interleaved samples. Both
 * directions scale by 32768, so a 16-bit sample that is read and written again keeps its value.
 */
#include "tools/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Starts at the highest address so that the last byte ends up on top: 44 AC 00 00 gives 0xAC44,
// 44100. Nothing here checks bounds, so at + count must not pass the end.
std::uint32_t Le(const Bytes& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// Compares exactly four bytes, so the space in "fmt " counts. Four bytes must exist from `at`.
bool Tag(const Bytes& bytes, std::size_t at, const char* tag) {
    return std::equal(tag, tag + 4, bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

struct Format {
    int tag = 0, channels = 0, rate = 0, bits = 0;
};

// The fmt chunk's fields; WAVE_FORMAT_EXTENSIBLE reads as its sub-format.
Format ReadFormat(const Bytes& bytes, std::size_t at, std::uint32_t size) {
    Format format;
    format.tag = static_cast<int>(Le(bytes, at, 2));
    format.channels = static_cast<int>(Le(bytes, at + 2, 2));
    format.rate = static_cast<int>(Le(bytes, at + 4, 4));
    // The byte rate at 8 and the block align at 12 are passed over; decoding works out its stride
    // from the channel count.
    format.bits = static_cast<int>(Le(bytes, at + 14, 2));
    // The sub-format's first two bytes hold an ordinary format tag, so extensible PCM becomes 1
    // and passes FormatFault. A shorter chunk keeps 0xFFFE and is refused as not PCM.
    if (format.tag == 0xFFFE && size >= 26) format.tag = static_cast<int>(Le(bytes, at + 24, 2));
    return format;
}

// An empty string means the format is accepted. Samples relies on this check: it assumes two-byte
// samples and divides by the channel count, which must not be 0.
std::string FormatFault(const Format& format) {
    if (format.tag != 1) return "not PCM (format tag " + std::to_string(format.tag) + "); only 16-bit PCM is measured";
    if (format.bits != 16) return std::to_string(format.bits) + "-bit samples; only 16-bit PCM is measured";
    if (format.channels < 1 || format.channels > 2)
        return std::to_string(format.channels) + " channels; only mono and stereo are measured";
    if (format.rate < 1000 || format.rate > 768000) return "sample rate " + std::to_string(format.rate) + " Hz is out of range";
    return {};
}

AudioBuffer Samples(const Bytes& bytes, std::size_t at, std::size_t size, const Format& format) {
    AudioBuffer sound;
    sound.sampleRate = format.rate;
    const auto channels = static_cast<std::size_t>(format.channels);
    // The division drops a trailing partial frame: 10 bytes of stereo give 10 / 4 = 2 frames, and
    // the last 2 bytes are ignored.
    const std::size_t frames = size / (2 * channels);
    sound.channels.assign(channels, std::vector<float>(frames));
    for (std::size_t i = 0; i < frames; ++i) {
        for (std::size_t c = 0; c < channels; ++c) {
            // The channels of a frame lie side by side: in stereo, frame 3 of channel 1 is sample
            // 7, at byte offset 14.
            const auto raw = static_cast<std::uint16_t>(Le(bytes, at + 2 * (i * channels + c), 2));
            // The signed cast brings back negative values: 0x8000 becomes -32768 and then -1.0,
            // while 0x7FFF ends just below 1.0.
            sound.channels[c][i] = static_cast<float>(static_cast<std::int16_t>(raw)) / 32768.0f;
        }
    }
    return sound;
}

void PutLe(std::ofstream& out, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::optional<AudioBuffer> WavFile::Read(const std::filesystem::path& file, std::string& whyNot) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        whyNot = "cannot be opened";
        return std::nullopt;
    }
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The length test must come first, since the second tag reads up to byte 11.
    if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE")) {
        whyNot = "not a RIFF WAVE file";
        return std::nullopt;
    }
    std::optional<Format> format;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = Le(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (Tag(bytes, at, "fmt ")) {
            // The fields that are always read end at offset 15, hence 16 bytes. Leaving the loop
            // here leads to the shared message at the end.
            if (size < 16 || body + 16 > bytes.size()) break;
            format = ReadFormat(bytes, body, size);
            // The assignment also runs for a good format, so `whyNot` is empty whenever samples
            // are returned.
            if (whyNot = FormatFault(*format); !whyNot.empty()) return std::nullopt;
        } else if (Tag(bytes, at, "data")) {
            if (!format) {
                whyNot = "the data chunk comes before any fmt chunk";
                return std::nullopt;
            }
            // The loop condition guarantees body <= bytes.size(), so the subtraction cannot wrap.
            return Samples(bytes, body, std::min<std::size_t>(size, bytes.size() - body), *format);
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte: a body at 44
        // with size 5 puts the next chunk at 50.
        at = body + size + (size & 1);
    }
    whyNot = format ? "no data chunk (the header is cut short)" : "no fmt chunk (the header is cut short)";
    return std::nullopt;
}

bool WavFile::Write(const std::filesystem::path& file, const AudioBuffer& sound) {
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    const auto channels = static_cast<std::uint32_t>(sound.channels.size());
    const auto dataBytes = static_cast<std::uint32_t>(sound.frames() * channels * 2);
    const auto rate = static_cast<std::uint32_t>(sound.sampleRate);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36. One second of mono at 48000 Hz has 96000 data bytes and stores
    // 96036.
    PutLe(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);
    PutLe(out, channels, 2);
    PutLe(out, rate, 4);
    PutLe(out, rate * channels * 2, 4);
    PutLe(out, channels * 2, 2);
    PutLe(out, 16, 2);
    out.write("data", 4);
    PutLe(out, dataBytes, 4);
    for (std::size_t i = 0; i < sound.frames(); ++i) {
        // Every channel is indexed up to frames(), so each needs at least that many samples.
        for (const auto& channel : sound.channels) {
            const double scaled = std::round(static_cast<double>(channel[i]) * 32768.0);
            // Clamping has to precede the cast: 1.0 scales to 32768, which int16_t cannot hold,
            // and is stored as 32767.
            const auto value = static_cast<std::int16_t>(std::clamp(scaled, -32768.0, 32767.0));
            PutLe(out, static_cast<std::uint16_t>(value), 2);
        }
    }
    return static_cast<bool>(out);
}
