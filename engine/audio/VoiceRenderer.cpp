#include "engine/audio/VoiceRenderer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr long kControlSamples = 16;  // a third of a millisecond at 48 kHz

// The correction that rounds off a jump of the waveform at phase 0 (a step of -2 for a
// falling edge): `t` is the phase in [0, 1), `dt` the phase step per sample.
double PolyBlep(double t, double dt) {
    if (dt <= 0.0) return 0.0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// The correction that rounds off a corner (a change of slope of one per sample), `t` samples
// from it: the integral of the jump's correction.
double PolyBlamp(double t) {
    if (t <= -1.0 || t >= 1.0) return 0.0;
    const double u = t < 0.0 ? t + 1.0 : 1.0 - t;
    return u * u * u / 6.0;
}

// How far phase `p` lies from `corner`, in [-0.5, 0.5).
double PhaseFrom(double p, double corner) {
    double d = p - corner;
    if (d >= 0.5) d -= 1.0;
    if (d < -0.5) d += 1.0;
    return d;
}

// sin(2π·p) for p in [0, 1), within 1e-7 (a distortion far under anything audible), a few
// times faster than std::sin: the quarter wave's odd polynomial.
double SineOfPhase(double p) {
    // Fold onto the rising quarter around 0: x in [-0.25, 0.25].
    double x = p < 0.25 ? p : (p < 0.75 ? 0.5 - p : p - 1.0);
    x *= kTwoPi;
    const double x2 = x * x;
    return x * (1.0 + x2 * (-1.0 / 6 + x2 * (1.0 / 120 + x2 * (-1.0 / 5040 + x2 * (1.0 / 362880 - x2 / 39916800.0)))));
}

// A tone's waveform at phase `p` in [0, 1), in -1..1 with no DC offset; `dt` is the phase
// step per sample. Above half the rate (dt >= 0.5) nothing of a tone can be drawn.
double Oscillator(Synth::Wave wave, double p, double dt, double duty) {
    if (dt >= 0.5) return 0.0;
    dt = std::max(dt, 1e-9);
    switch (wave) {
        case Synth::Wave::Sine:
            return SineOfPhase(p);
        case Synth::Wave::Triangle: {
            // Starts at 0 going up, like the sine: the top at 0.25, the bottom at 0.75, and a
            // slope of 4 per period, 4·dt per sample, that turns by 8·dt at each corner.
            double v = p < 0.25 ? 4.0 * p : (p < 0.75 ? 2.0 - 4.0 * p : 4.0 * p - 4.0);
            v -= 8.0 * dt * PolyBlamp(PhaseFrom(p, 0.25) / dt);
            v += 8.0 * dt * PolyBlamp(PhaseFrom(p, 0.75) / dt);
            return v;
        }
        case Synth::Wave::Saw:
            return 2.0 * p - 1.0 - PolyBlep(p, dt);
        case Synth::Wave::Square: {
            double v = p < duty ? 1.0 : -1.0;
            v += PolyBlep(p, dt);
            v -= PolyBlep(std::fmod(p + 1.0 - duty, 1.0), dt);
            // Take out the offset of an uneven duty, then keep the larger half within 1.
            v -= 2.0 * duty - 1.0;
            return v / (2.0 * std::max(duty, 1.0 - duty));
        }
        case Synth::Wave::Noise:
            break;
    }
    return 0.0;
}

double CutoffCoefficient(double hz, int rate) { return 1.0 - std::exp(-kTwoPi * std::min(hz, rate * 0.45) / rate); }

// A small, fast, fixed generator for noise: the same seed gives the same noise everywhere.
double NextNoise(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
}

}  // namespace

VoiceRenderer::VoiceRenderer(const Synth::Voice& voice, int rate) : v_(voice), rate_(rate) {
    const long n = rate > 0 ? std::lround(v_.length * rate) : 0;
    count_ = n < 2 ? 0 : n;
    last_ = static_cast<double>(std::max(count_ - 1, 1L));
    attack_ = std::max(v_.attack, Synth::kMinEdge) * rate;
    decay_ = std::max(v_.decay, 0.0) * rate;
    release_ = std::max(v_.release, Synth::kMinEdge) * rate;
    noise_ = v_.wave == Synth::Wave::Noise;
    white_ = noise_ && v_.freqFrom <= 0.0;
    expSlide_ = v_.slide == Synth::Slide::Exponential && v_.freqFrom > 0.0 && v_.freqTo > 0.0;
    freqRatio_ = expSlide_ ? std::pow(v_.freqTo / v_.freqFrom, 1.0 / last_) : 1.0;
    lowpass_ = v_.lowpassFrom > 0.0;
    lowpassSweep_ = lowpass_ && v_.lowpassTo > 0.0 && v_.lowpassTo != v_.lowpassFrom;
    lowpassRatio_ = lowpassSweep_ ? std::pow(v_.lowpassTo / v_.lowpassFrom, 1.0 / last_) : 1.0;
    highpassA_ = v_.highpass > 0.0 && rate > 0 ? CutoffCoefficient(v_.highpass, rate) : 0.0;
    noiseState_ = v_.seed != 0 ? v_.seed : 0x6d2b79f5u;
    held_ = noise_ ? NextNoise(noiseState_) : 0.0;
    freq_ = v_.freqFrom;
    cutoff_ = v_.lowpassFrom;
    lowpassA_ = lowpass_ ? CutoffCoefficient(cutoff_, rate) : 0.0;
}

double VoiceRenderer::Envelope(double t) const {
    double env;
    if (t < attack_) {
        env = t / attack_;
    } else if (t < attack_ + decay_) {
        const double k = 1.0 - (t - attack_) / decay_;
        env = v_.sustain + (1.0 - v_.sustain) * k * k;
    } else {
        env = v_.sustain;
    }
    const double tail = last_ - t;
    if (tail < release_) env *= tail / release_;
    return env;
}

double VoiceRenderer::NextSample() {
    const double i = static_cast<double>(index_);
    if (!expSlide_) freq_ = v_.freqFrom + (v_.freqTo - v_.freqFrom) * (i / last_);
    // The wobble and the sweeping cutoff move slowly: they are worked out afresh every
    // kControlSamples samples (by the voice's own count, so a voice in pieces is the same).
    const bool control = index_ % kControlSamples == 0;
    if (control && v_.vibratoRate > 0.0 && v_.vibratoDepth > 0.0) {
        vibrato_ = std::exp2(v_.vibratoDepth / 12.0 * std::sin(kTwoPi * v_.vibratoRate * i / rate_));
    }
    const double dt = freq_ * vibrato_ / rate_;

    double x;
    if (noise_) {
        if (white_) {
            held_ = NextNoise(noiseState_);
        } else {
            phase_ += dt;
            if (phase_ >= 1.0) {
                phase_ -= std::floor(phase_);
                held_ = NextNoise(noiseState_);
            }
        }
        x = held_;
    } else {
        x = Oscillator(v_.wave, phase_, dt, v_.duty);
        phase_ += dt;
        phase_ -= std::floor(phase_);
    }

    if (highpassA_ > 0.0) {
        high_ += highpassA_ * (x - high_);
        x -= high_;
    }
    if (lowpass_) {
        if (lowpassSweep_ && control) lowpassA_ = CutoffCoefficient(cutoff_, rate_);
        if (lowpassSweep_) cutoff_ *= lowpassRatio_;
        low1_ += lowpassA_ * (x - low1_);
        low2_ += lowpassA_ * (low1_ - low2_);
        x = low2_;
    }
    if (expSlide_) freq_ *= freqRatio_;
    return x * Envelope(i) * v_.volume;
}

std::size_t VoiceRenderer::AddTo(std::span<float> out, float gain) {
    const std::size_t n = std::min(out.size(), Remaining());
    for (std::size_t k = 0; k < n; ++k, ++index_) out[k] += static_cast<float>(NextSample() * gain);
    return n;
}
