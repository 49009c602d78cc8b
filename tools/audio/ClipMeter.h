#pragma once
// Loudness of a short sound from its first sample to its last, ungated: its mean square over
// the whole length and over its loudest window (filters start at rest, as a fresh play does).

#include "tools/audio/AudioBuffer.h"

struct ClipReport {
    double loudness = 0;       // LUFS over the whole sound; -inf for silence
    double loudestWindow = 0;  // LUFS over its loudest window (the whole sound when shorter)
};

class ClipMeter {
public:
    static ClipReport Measure(const AudioBuffer& sound, bool phone, double windowSeconds);
};
