/*
 * Streams 16-bit PCM samples into a WAV file whose header is written twice: on opening with a data
 * size of zero, to hold its 44 bytes, and on closing with the byte count gathered by the writes
 * between. The sizes on disk therefore match the samples only after closing. A failed write
 * latches, and later ones are refused until the next opening.
 */
#include "engine/audio/WavWriter.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <limits>

namespace {

void PutLittle(std::uint8_t* at, std::uint32_t value, int bytes) {
    // Lowest byte first: 300 in 2 bytes becomes 44, 1.
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A WAV can say at most 4 GiB less its header.
constexpr std::uint64_t kMaxDataBytes = std::numeric_limits<std::uint32_t>::max() - 36u;

}  // namespace

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::string& path, int rate, int channels, std::string& error) {
    Close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    rate_ = rate;
    channels_ = channels;
    dataBytes_ = 0;
    failed_ = false;
    error_.clear();
    if (!WriteHeader()) {
        error = error_;
        Close();
        return false;
    }
    return true;
}

bool WavWriter::WriteHeader() {
    std::array<std::uint8_t, 44> h{};
    const auto data = static_cast<std::uint32_t>(std::min(dataBytes_, kMaxDataBytes));
    // Bytes per frame: stereo gives 4, so 192000 bytes per second at 48 kHz.
    const auto blockAlign = static_cast<std::uint32_t>(channels_ * 2);
    std::memcpy(h.data(), "RIFF", 4);
    // Counts what follows this field, 44 - 8 = 36 header bytes plus the samples; the cap on `data`
    // keeps the sum within 32 bits.
    PutLittle(&h[4], 36u + data, 4);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    PutLittle(&h[16], 16, 4);
    PutLittle(&h[20], 1, 2);  // PCM
    PutLittle(&h[22], static_cast<std::uint32_t>(channels_), 2);
    PutLittle(&h[24], static_cast<std::uint32_t>(rate_), 4);
    PutLittle(&h[28], static_cast<std::uint32_t>(rate_) * blockAlign, 4);
    PutLittle(&h[32], blockAlign, 2);
    PutLittle(&h[34], 16, 2);
    std::memcpy(&h[36], "data", 4);
    PutLittle(&h[40], data, 4);
    if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h.data(), 1, h.size(), file_) != h.size()) {
        error_ = path_ + ": " + std::strerror(errno);
        return false;
    }
    return std::fseek(file_, 0, SEEK_END) == 0;
}

bool WavWriter::Write(std::span<const std::int16_t> samples) {
    if (!file_ || failed_) return false;
    // Tested before writing, so a block that does not fit is refused whole.
    if (dataBytes_ + samples.size_bytes() > kMaxDataBytes) {
        failed_ = true;
        error_ = path_ + ": longer than a WAV file can hold";
        return false;
    }
    // The file is little-endian, as every machine the game runs on.
    if (std::fwrite(samples.data(), sizeof(std::int16_t), samples.size(), file_) != samples.size()) {
        failed_ = true;
        error_ = path_ + ": " + std::strerror(errno);
        return false;
    }
    dataBytes_ += samples.size_bytes();
    return true;
}

bool WavWriter::Close() {
    if (!file_) return !failed_;
    bool ok = WriteHeader() && !failed_;
    // fclose stands first so that it runs even after a failed header; its last flush can fail too.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    return ok;
}
