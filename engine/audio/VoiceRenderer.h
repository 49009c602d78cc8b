#pragma once
// Synthesises one voice a block at a time: its oscillator or noise, pitch slide, vibrato,
// filters and envelope carry over from one block to the next, so that a voice rendered in
// pieces is sample for sample the voice rendered whole. Square, saw and triangle are
// band-limited (their corners rounded off over a sample or two), so that nothing folds back
// below the rate's half.

#include <cstddef>
#include <span>

#include "engine/audio/Synth.h"

class VoiceRenderer {
public:
    VoiceRenderer(const Synth::Voice& voice, int rate);

    // Adds the voice's next samples, times `gain`, into `out` from its first sample, as many as
    // fit or as the voice has left; returns how many it added.
    std::size_t AddTo(std::span<float> out, float gain = 1.0f);
    // Samples the voice has left.
    std::size_t Remaining() const { return static_cast<std::size_t>(count_ - index_); }
    bool Done() const { return index_ >= count_; }

private:
    double NextSample();
    double Envelope(double t) const;

    Synth::Voice v_;
    int rate_;
    long count_ = 0;  // samples of the whole voice
    long index_ = 0;  // the next sample to render
    double last_ = 1.0;
    double attack_ = 1.0;
    double decay_ = 0.0;
    double release_ = 1.0;
    bool noise_ = false;
    bool white_ = false;
    bool expSlide_ = false;
    double freqRatio_ = 1.0;
    bool lowpass_ = false;
    bool lowpassSweep_ = false;
    double lowpassRatio_ = 1.0;
    double highpassA_ = 0.0;
    std::uint32_t noiseState_ = 1;
    double held_ = 0.0;
    double phase_ = 0.0;
    double freq_ = 0.0;
    double cutoff_ = 0.0;
    double lowpassA_ = 0.0;
    double vibrato_ = 1.0;  // the wobble's pitch ratio now
    double low1_ = 0.0;
    double low2_ = 0.0;
    double high_ = 0.0;
};
