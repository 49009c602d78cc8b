#pragma once
// Peaks of a sound: the sample peak, the true peak between the samples (4x oversampling) and
// the samples at digital full scale (clipped).

#include <cstddef>

#include "tools/audio/AudioBuffer.h"

struct PeakReport {
    double samplePeak = 0;        // largest |sample|, full scale 1.0
    double truePeak = 0;          // largest |value| of the 4x oversampled sound, full scale 1.0
    std::size_t clipped = 0;      // samples with |s| >= 32767 (16-bit), over all channels
    double firstClipAt = 0;       // seconds to the first of them (0 when none)
    std::size_t firstClipChannel = 0;
};

class PeakMeter {
public:
    static constexpr int kOversampling = 4;
    static constexpr float kClipLevel = 32767.0f / 32768.0f;

    static PeakReport Measure(const AudioBuffer& sound);
    // The largest |value| of one channel oversampled 4x (its samples included).
    static double TruePeak(const std::vector<float>& samples);
    // A level in decibels relative to full scale (-inf for 0).
    static double Decibels(double level);
};
