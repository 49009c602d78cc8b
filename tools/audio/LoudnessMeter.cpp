/*
 * Cuts the sound into 100 ms steps, takes the power track's sums at the step edges and forms both
 * window lengths from them by subtraction. The 400 ms mean squares feed the gated loudness, the 3
 * s ones the range, and both the maxima. Averages are taken over power, not decibels; LUFS values
 * serve for the gates, the percentiles and the results.
 */
#include "tools/audio/LoudnessMeter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <tuple>
#include <utility>

#include "tools/audio/PowerTrack.h"

namespace {

constexpr int kStepsPerSecond = 10;  // windows start every 100 ms
// Counted in steps: 4 of 100 ms make 400 ms and 30 make 3 s, so a new step rate needs new counts.
constexpr std::size_t kMomentarySteps = 4;
constexpr std::size_t kShortTermSteps = 30;
constexpr double kMinusInf = -std::numeric_limits<double>::infinity();

struct Steps {
    std::vector<std::size_t> bounds;  // sample index of each 100 ms step
    std::vector<double> sums;         // the power track's sums there
};

Steps StepSums(const AudioBuffer& sound, bool phone) {
    Steps steps;
    for (std::size_t k = 0;; ++k) {
        // Each edge is rounded from k afresh so that errors do not add up: 11025 Hz gives 0, 1103,
        // 2205, 3308.
        const auto at = static_cast<std::size_t>(std::llround(static_cast<double>(k) * sound.sampleRate / kStepsPerSecond));
        if (at > sound.frames()) break;
        steps.bounds.push_back(at);
    }
    steps.sums = PowerTrack::SumsAt(sound, phone, steps.bounds);
    return steps;
}

// Mean squares of the windows `length` steps long, one starting at every step.
std::vector<double> Windows(const Steps& steps, std::size_t length) {
    std::vector<double> means;
    // A window needs length + 1 edges: 1 s of sound has 11, which gives 7 blocks of 400 ms and
    // none of 3 s.
    for (std::size_t k = 0; k + length < steps.bounds.size(); ++k) {
        // Rounded steps can differ by a sample, so the divisor comes from the edges themselves.
        const auto samples = static_cast<double>(steps.bounds[k + length] - steps.bounds[k]);
        means.push_back(std::max(0.0, steps.sums[k + length] - steps.sums[k]) / samples);
    }
    return means;
}

// The loudest window's loudness and its start in seconds.
std::pair<double, double> Loudest(const std::vector<double>& means) {
    if (means.empty()) return {kMinusInf, 0.0};
    // Of equally loud windows the earliest is reported.
    const auto top = std::max_element(means.begin(), means.end());
    return {PowerTrack::Lufs(*top), static_cast<double>(top - means.begin()) / kStepsPerSecond};
}

// Mean of the mean squares whose loudness is above `gate` (LUFS); 0 when none is.
double MeanAbove(const std::vector<double>& means, double gate) {
    double sum = 0.0;
    std::size_t count = 0;
    for (const double m : means) {
        if (PowerTrack::Lufs(m) > gate) {
            sum += m;
            ++count;
        }
    }
    return count == 0 ? 0.0 : sum / static_cast<double>(count);
}

double Percentile(const std::vector<double>& sorted, double p) {
    // Nearest rank without interpolation: of 21 values, 0.10 picks index 2 and 0.95 index 19.
    // `sorted` must not be empty, or size() - 1 wraps.
    const double at = p * static_cast<double>(sorted.size() - 1);
    return sorted[static_cast<std::size_t>(std::llround(at))];
}

}  // namespace

LoudnessReport LoudnessMeter::Measure(const AudioBuffer& sound, bool phone) {
    const Steps steps = StepSums(sound, phone);
    const std::vector<double> blocks = Windows(steps, kMomentarySteps);
    const std::vector<double> shortTerm = Windows(steps, kShortTermSteps);
    LoudnessReport report;
    report.integrated = GatedLoudness(blocks);
    std::tie(report.momentaryMax, report.momentaryMaxAt) = Loudest(blocks);
    std::tie(report.shortTermMax, report.shortTermMaxAt) = Loudest(shortTerm);
    report.range = Range(shortTerm);
    return report;
}

double LoudnessMeter::GatedLoudness(const std::vector<double>& blockMeanSquares) {
    const double absoluteGated = MeanAbove(blockMeanSquares, kAbsoluteGate);
    if (absoluteGated <= 0.0) return kMinusInf;
    // With as many blocks at -20 as at -40 LUFS the first mean is about -23, so the gate is about
    // -33 and only the -20 blocks count.
    const double relativeGate = PowerTrack::Lufs(absoluteGated) + kRelativeGate;
    return PowerTrack::Lufs(MeanAbove(blockMeanSquares, std::max(kAbsoluteGate, relativeGate)));
}

std::optional<double> LoudnessMeter::Range(const std::vector<double>& shortTermMeanSquares) {
    const double absoluteGated = MeanAbove(shortTermMeanSquares, kAbsoluteGate);
    if (absoluteGated <= 0.0) return std::nullopt;
    const double gate = std::max(kAbsoluteGate, PowerTrack::Lufs(absoluteGated) + kRangeRelativeGate);
    std::vector<double> kept;
    for (const double m : shortTermMeanSquares) {
        if (PowerTrack::Lufs(m) > gate) kept.push_back(PowerTrack::Lufs(m));
    }
    std::sort(kept.begin(), kept.end());
    // `kept` has at least one value here: the loudest window is no quieter than the mean that set
    // the gate, and it passed the absolute gate already.
    return Percentile(kept, 0.95) - Percentile(kept, 0.10);
}
