#pragma once
// Test signals for the audio meter: sines, seeded noise, silence, and sounds built from them.

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "tools/audio/AudioBuffer.h"

namespace meter_test {

constexpr double kPi = 3.14159265358979323846;

// `seconds` of a sine of peak `amplitude` (full scale 1) at `hertz`, starting at `phase` radians.
inline std::vector<float> Sine(int rate, double seconds, double hertz, double amplitude, double phase = 0.0) {
    std::vector<float> s(static_cast<std::size_t>(std::llround(seconds * rate)));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(amplitude * std::sin(2.0 * kPi * hertz * static_cast<double>(i) / rate + phase));
    return s;
}

inline std::vector<float> Silence(int rate, double seconds) {
    return std::vector<float>(static_cast<std::size_t>(std::llround(seconds * rate)), 0.0f);
}

// Uniform noise of peak `amplitude`, the same for the same seed.
inline std::vector<float> Noise(unsigned seed, std::size_t count, double amplitude) {
    std::mt19937 draw(seed);
    std::uniform_real_distribution<double> value(-amplitude, amplitude);
    std::vector<float> s(count);
    for (auto& x : s) x = static_cast<float>(value(draw));
    return s;
}

inline std::vector<float> Join(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// `pattern` repeated until it is `count` samples long.
inline std::vector<float> Repeated(const std::vector<float>& pattern, std::size_t count) {
    std::vector<float> s(count);
    for (std::size_t i = 0; i < count; ++i) s[i] = pattern[i % pattern.size()];
    return s;
}

inline AudioBuffer Mono(int rate, std::vector<float> s) { return AudioBuffer{rate, {std::move(s)}}; }
inline AudioBuffer Stereo(int rate, std::vector<float> left, std::vector<float> right) {
    return AudioBuffer{rate, {std::move(left), std::move(right)}};
}
inline AudioBuffer Both(int rate, const std::vector<float>& s) { return Stereo(rate, s, s); }

}  // namespace meter_test
