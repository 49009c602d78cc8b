#include "tools/audio/PeakMeter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

// The interpolator is a polyphase windowed sinc, as BS.1770-4 Annex 2 suggests: 4 phases of
// 12 taps each (48 taps over 12 input samples), the ideal band-limited interpolator sinc(t)
// tapered by a Kaiser window (beta 6) over the 12 samples around the output point. Phase 0
// is the input sample itself; phases 1 … 3 lie a quarter, a half and three quarters of a
// sample later. Beyond the ends the sound is silent.
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kTapsPerPhase = 12;
constexpr int kHalfTaps = kTapsPerPhase / 2;
constexpr double kKaiserBeta = 6.0;

using Phase = std::array<double, kTapsPerPhase>;

// The modified Bessel function of the first kind, order 0 (its power series).
double BesselI0(double x) {
    double term = 1.0, sum = 1.0;
    for (int k = 1; k < 40; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}

double Kaiser(double t) {
    const double r = t / kHalfTaps;
    if (std::abs(r) >= 1.0) return 0.0;
    return BesselI0(kKaiserBeta * std::sqrt(1.0 - r * r)) / BesselI0(kKaiserBeta);
}

double Sinc(double t) { return t == 0.0 ? 1.0 : std::sin(kPi * t) / (kPi * t); }

// Taps of phase p: weights of input samples n-5 … n+6 for the output at n + p/4.
Phase MakePhase(int p) {
    Phase taps{};
    const double frac = static_cast<double>(p) / PeakMeter::kOversampling;
    for (int j = 0; j < kTapsPerPhase; ++j) {
        const double t = static_cast<double>(j - kHalfTaps + 1) - frac;
        taps[static_cast<std::size_t>(j)] = Sinc(t) * Kaiser(t);
    }
    return taps;
}

const std::array<Phase, PeakMeter::kOversampling>& Phases() {
    static const std::array<Phase, PeakMeter::kOversampling> phases = {MakePhase(0), MakePhase(1), MakePhase(2), MakePhase(3)};
    return phases;
}

double Interpolate(const std::vector<float>& x, std::size_t n, const Phase& taps) {
    double sum = 0.0;
    for (int j = 0; j < kTapsPerPhase; ++j) {
        const auto at = static_cast<std::ptrdiff_t>(n) + j - kHalfTaps + 1;
        if (at >= 0 && at < static_cast<std::ptrdiff_t>(x.size())) sum += taps[static_cast<std::size_t>(j)] * x[static_cast<std::size_t>(at)];
    }
    return sum;
}

}  // namespace

double PeakMeter::TruePeak(const std::vector<float>& samples) {
    const auto& phases = Phases();
    double peak = 0.0;
    for (std::size_t n = 0; n < samples.size(); ++n) {
        peak = std::max(peak, static_cast<double>(std::abs(samples[n])));
        for (int p = 1; p < kOversampling; ++p) peak = std::max(peak, std::abs(Interpolate(samples, n, phases[static_cast<std::size_t>(p)])));
    }
    return peak;
}

PeakReport PeakMeter::Measure(const AudioBuffer& sound) {
    PeakReport report;
    for (std::size_t c = 0; c < sound.channels.size(); ++c) {
        const auto& samples = sound.channels[c];
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const float level = std::abs(samples[i]);
            report.samplePeak = std::max(report.samplePeak, static_cast<double>(level));
            if (level < kClipLevel) continue;
            const double at = static_cast<double>(i) / sound.sampleRate;
            if (report.clipped == 0 || at < report.firstClipAt) {
                report.firstClipAt = at;
                report.firstClipChannel = c;
            }
            ++report.clipped;
        }
        report.truePeak = std::max(report.truePeak, TruePeak(samples));
    }
    return report;
}

double PeakMeter::Decibels(double level) {
    if (!(level > 0.0)) return -std::numeric_limits<double>::infinity();
    return 20.0 * std::log10(level);
}
