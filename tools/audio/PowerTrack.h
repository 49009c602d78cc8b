#pragma once
// The K-weighted power of a sound summed over its channels (BS.1770-4 gives the front
// channels weight 1), accumulated from its first sample: every window's mean square is the
// difference of two of these sums. The filters run once over the whole sound, never
// restarted, so a window sees the state a listener's ear would.

#include <cstddef>
#include <vector>

#include "tools/audio/AudioBuffer.h"

class PowerTrack {
public:
    // The sums of the weighted squares of samples [0, i) for each i of `at` (sorted, each at
    // most sound.frames()), in the order given.
    static std::vector<double> SumsAt(const AudioBuffer& sound, bool phone, const std::vector<std::size_t>& at);
    // Loudness of a mean square: -0.691 + 10 log10(meanSquare) in LUFS (-inf for silence).
    static double Lufs(double meanSquare);
};
