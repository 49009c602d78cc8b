#pragma once
// Programme loudness of a whole sound: BS.1770-4's gated integrated loudness, the loudest
// momentary (400 ms) and short-term (3 s) loudness and EBU Tech 3342's loudness range, all
// from 400 ms and 3 s windows that step by 100 ms.

#include <optional>
#include <vector>

#include "tools/audio/AudioBuffer.h"

struct LoudnessReport {
    double integrated = 0;       // LUFS; -inf when no 400 ms block passes the gates
    double momentaryMax = 0;     // LUFS; -inf for a sound shorter than 400 ms
    double momentaryMaxAt = 0;   // seconds from the start to the start of that window
    double shortTermMax = 0;     // LUFS; -inf for a sound shorter than 3 s
    double shortTermMaxAt = 0;   // seconds, as momentaryMaxAt
    std::optional<double> range; // LU; nothing when no 3 s window passes the gates
};

class LoudnessMeter {
public:
    static constexpr double kAbsoluteGate = -70.0;       // LUFS
    static constexpr double kRelativeGate = -10.0;       // LU below the absolute-gated loudness
    static constexpr double kRangeRelativeGate = -20.0;  // LU, for the loudness range

    // Measures `sound`, after the phone speaker's high-pass when `phone` is set.
    static LoudnessReport Measure(const AudioBuffer& sound, bool phone);
    // BS.1770-4's two-stage gate over the mean squares of 400 ms blocks, in LUFS.
    static double GatedLoudness(const std::vector<double>& blockMeanSquares);
    // EBU Tech 3342: the spread between the 10th and 95th percentiles of the short-term
    // loudness values that pass the absolute and the -20 LU relative gates.
    static std::optional<double> Range(const std::vector<double>& shortTermMeanSquares);
};
