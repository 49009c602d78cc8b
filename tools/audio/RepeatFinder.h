#pragma once
// Finds where a sound starts over: the shortest lag at which some long stretch of it comes
// again, sample for sample to within -40 dB (the game's music is synthesised and loops
// exactly). Works on the sum of the channels.

#include <cstddef>
#include <optional>

#include "tools/audio/AudioBuffer.h"

class RepeatFinder {
public:
    static constexpr double kFrameSeconds = 0.02;  // the coarse grid: RMS of 20 ms frames
    static constexpr double kTolerance = 1e-4;     // -40 dB: difference energy / signal energy

    // The smallest lag L >= minLagSeconds (in samples) such that a stretch of at least
    // stretchSeconds at some offset t equals the stretch at t + L to within kTolerance;
    // nothing when no lag within the sound does.
    static std::optional<std::size_t> Find(const AudioBuffer& sound, double minLagSeconds, double stretchSeconds);
};
