#pragma once
// Loudness of the short windows that start where sound effects start: the K-weighted (and,
// for the phone, high-passed) mean square of each window, ungated, from filters that run over
// the whole sound.

#include <cstddef>
#include <vector>

#include "tools/audio/AudioBuffer.h"

class EventWindows {
public:
    // The sample where an effect of headless frame `frame` starts: frame * rate / fps (past any
    // end for a negative frame).
    static std::size_t Onset(long long frame, double fps, int sampleRate);
    // For each onset (samples, any order), the loudness in LUFS of the `seconds` long window
    // from it; NaN where the window runs past the end of the sound.
    static std::vector<double> Loudness(const AudioBuffer& sound, const std::vector<std::size_t>& onsets,
                                        double seconds, bool phone);
    // The median (the mean of the middle two for an even count), NaN for none; -inf and +inf
    // count as the lowest and highest values.
    static double Median(std::vector<double> values);
};
