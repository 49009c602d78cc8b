#pragma once
// Sound held for measuring: one vector of samples per channel (full scale is ±1.0, a 16-bit
// sample s reads s / 32768) at a sample rate in hertz.

#include <cstddef>
#include <vector>

struct AudioBuffer {
    int sampleRate = 48000;
    std::vector<std::vector<float>> channels;

    // Samples per channel (every channel has as many).
    std::size_t frames() const { return channels.empty() ? 0 : channels.front().size(); }
    // Length in seconds.
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};
