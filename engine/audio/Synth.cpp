#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A small, fast, fixed generator for noise: the same seed gives the same noise everywhere.
class NoiseGenerator {
public:
    explicit NoiseGenerator(std::uint32_t seed) : state_(seed != 0 ? seed : 0x6d2b79f5u) {}
    // Uniform in [-1, 1).
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_ >> 8) / 8388608.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

// The correction that rounds off a jump of the waveform at phase 0 (band-limits square and
// saw edges); `t` is the phase in [0, 1), `dt` the phase step per sample.
double PolyBlep(double t, double dt) {
    if (dt <= 0.0 || dt >= 0.5) return 0.0;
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

// A tone's waveform at phase `p` in [0, 1), in -1..1 with no DC offset.
double Oscillator(Synth::Wave wave, double p, double dt, double duty) {
    switch (wave) {
        case Synth::Wave::Sine:
            return std::sin(kTwoPi * p);
        case Synth::Wave::Triangle:
            // Starts at 0 going up, like the sine.
            return p < 0.25 ? 4.0 * p : (p < 0.75 ? 2.0 - 4.0 * p : 4.0 * p - 4.0);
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

double CutoffCoefficient(double hz, int rate) { return 1.0 - std::exp(-kTwoPi * hz / rate); }

// Adds one voice into `out` from sample `offset`. With `wrap`, samples past the end go on
// from the start; otherwise they are dropped.
void AddVoice(const Synth::Voice& v, int rate, std::span<float> out, std::size_t offset, bool wrap) {
    const long n = std::lround(v.length * rate);
    if (n < 2 || out.empty()) return;
    const double last = static_cast<double>(n - 1);
    const double attack = std::max(v.attack, Synth::kMinEdge) * rate;
    const double decay = std::max(v.decay, 0.0) * rate;
    const double release = std::max(v.release, Synth::kMinEdge) * rate;

    const bool noise = v.wave == Synth::Wave::Noise;
    const bool white = noise && v.freqFrom <= 0.0;
    const bool expSlide = v.slide == Synth::Slide::Exponential && v.freqFrom > 0.0 && v.freqTo > 0.0;
    const double freqRatio = expSlide ? std::pow(v.freqTo / v.freqFrom, 1.0 / last) : 1.0;
    const bool lowpass = v.lowpassFrom > 0.0;
    const bool lowpassSweep = lowpass && v.lowpassTo > 0.0 && v.lowpassTo != v.lowpassFrom;
    const double lowpassRatio = lowpassSweep ? std::pow(v.lowpassTo / v.lowpassFrom, 1.0 / last) : 1.0;
    const double highpassA = v.highpass > 0.0 ? CutoffCoefficient(v.highpass, rate) : 0.0;

    NoiseGenerator generator(v.seed);
    double held = noise ? generator.Next() : 0.0;
    double phase = 0.0;
    double freq = v.freqFrom;
    double cutoff = v.lowpassFrom;
    double lowpassA = lowpass ? CutoffCoefficient(cutoff, rate) : 0.0;
    double low1 = 0.0;
    double low2 = 0.0;
    double high = 0.0;

    for (long i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / last;
        if (!expSlide) freq = v.freqFrom + (v.freqTo - v.freqFrom) * u;
        double f = freq;
        if (v.vibratoRate > 0.0 && v.vibratoDepth > 0.0) {
            f *= std::pow(2.0, v.vibratoDepth / 12.0 * std::sin(kTwoPi * v.vibratoRate * i / rate));
        }
        const double dt = f / rate;

        double x;
        if (noise) {
            if (white) {
                held = generator.Next();
            } else {
                phase += dt;
                if (phase >= 1.0) {
                    phase -= std::floor(phase);
                    held = generator.Next();
                }
            }
            x = held;
        } else {
            x = Oscillator(v.wave, phase, dt, v.duty);
            phase += dt;
            phase -= std::floor(phase);
        }

        if (highpassA > 0.0) {
            high += highpassA * (x - high);
            x -= high;
        }
        if (lowpass) {
            if (lowpassSweep) {
                lowpassA = CutoffCoefficient(cutoff, rate);
                cutoff *= lowpassRatio;
            }
            low1 += lowpassA * (x - low1);
            low2 += lowpassA * (low1 - low2);
            x = low2;
        }

        const double t = static_cast<double>(i);
        double env;
        if (t < attack) {
            env = t / attack;
        } else if (t < attack + decay) {
            const double k = 1.0 - (t - attack) / decay;
            env = v.sustain + (1.0 - v.sustain) * k * k;
        } else {
            env = v.sustain;
        }
        const double tail = last - t;
        if (tail < release) env *= tail / release;

        std::size_t index = offset + static_cast<std::size_t>(i);
        if (index >= out.size()) {
            if (!wrap) break;
            index %= out.size();
        }
        out[index] += static_cast<float>(x * env * v.volume);
        if (expSlide) freq *= freqRatio;
    }
}

std::size_t SamplesAt(double seconds, int rate) {
    return static_cast<std::size_t>(std::max(0L, std::lround(seconds * rate)));
}

}  // namespace

std::vector<float> Synth::Render(const Sound& sound) {
    std::size_t total = 0;
    for (const Voice& v : sound.voices) {
        total = std::max(total, SamplesAt(v.start, sound.rate) + SamplesAt(v.length, sound.rate));
    }
    std::vector<float> mix(total, 0.0f);
    for (const Voice& v : sound.voices) AddVoice(v, sound.rate, mix, SamplesAt(v.start, sound.rate), false);
    for (float& s : mix) s = static_cast<float>(s * sound.volume);
    return mix;
}

std::size_t Synth::LoopSamples(const Music& music) {
    if (music.tempo <= 0.0) return 0;
    return SamplesAt(music.bars * music.beatsPerBar * 60.0 / music.tempo, music.rate);
}

std::vector<float> Synth::Render(const Music& music) {
    std::vector<float> mix(LoopSamples(music), 0.0f);
    if (mix.empty()) return mix;
    const double secondsPerBeat = 60.0 / music.tempo;
    const double loopBeats = static_cast<double>(music.bars) * music.beatsPerBar;
    for (const Track& track : music.tracks) {
        if (track.beats <= 0.0) continue;
        const long repeats = std::max(1L, std::lround(loopBeats / track.beats));
        const Voice& instrument = track.instrument;
        // The instrument's own slide is applied to every note as the same interval.
        const double slide = instrument.freqFrom > 0.0 ? instrument.freqTo / instrument.freqFrom : 1.0;
        std::uint32_t count = 0;
        for (long r = 0; r < repeats; ++r) {
            for (const Note& note : track.notes) {
                Voice v = instrument;
                v.start = (r * track.beats + note.beat) * secondsPerBeat;
                v.length = note.beats * track.gate * secondsPerBeat + std::max(instrument.release, kMinEdge);
                if (note.freq > 0.0) {
                    v.freqFrom = note.freq;
                    v.freqTo = note.freq * slide;
                }
                v.seed = instrument.seed + 0x9e3779b9u * ++count;
                AddVoice(v, music.rate, mix, SamplesAt(v.start, music.rate) % mix.size(), true);
            }
        }
    }
    for (float& s : mix) s = static_cast<float>(s * music.volume);
    return mix;
}

float Synth::Peak(std::span<const float> mix) {
    float peak = 0.0f;
    for (float s : mix) peak = std::max(peak, std::fabs(s));
    return peak;
}

std::vector<std::int16_t> Synth::ToPcm(std::span<const float> mix) {
    const float peak = Peak(mix);
    const double scale = peak > kCeiling ? kCeiling / peak : 1.0;
    std::vector<std::int16_t> pcm;
    pcm.reserve(mix.size());
    for (float s : mix) {
        const long v = std::lround(s * scale * 32767.0);
        pcm.push_back(static_cast<std::int16_t>(std::clamp(v, -32767L, 32767L)));
    }
    return pcm;
}
