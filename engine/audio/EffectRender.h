#pragma once
// Renders an effect's takes a slice at a time, so that the frames of a slow device can share
// the work instead of one frame doing it all: voice after voice, a block of samples at a
// time, each take in the end exactly what Synth::RenderTake and Synth::ToPcm give.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/Synth.h"
#include "engine/audio/VoiceRenderer.h"

class EffectRender {
public:
    using Pcm = std::vector<std::int16_t>;

    // Every take of `sound` (at least one), at the sound's rate.
    explicit EffectRender(Synth::Sound sound);

    // Renders about `samples` more voice samples (at least one block); true once every take is done.
    bool Step(std::size_t samples);
    bool Done() const { return take_ >= takes_; }
    // Samples of the first take (known before it is rendered).
    std::size_t FirstTakeSamples() const { return firstSamples_; }
    // The takes, once Done (moved out: call once).
    std::vector<Pcm> TakeResults() { return std::move(results_); }

private:
    void StartTake();
    // Renders up to `samples` of the current voice; returns how many.
    std::size_t StepVoice(std::size_t samples);
    void FinishTake();

    Synth::Sound sound_;
    int takes_;
    std::size_t firstSamples_;
    int take_ = 0;
    bool started_ = false;  // the first take's mix is made
    Synth::Sound current_;  // the take being rendered
    std::vector<float> mix_;
    std::size_t voice_ = 0;  // the voice being rendered
    std::optional<VoiceRenderer> renderer_;
    std::size_t at_ = 0;     // where in mix_ the voice's next sample goes
    std::vector<Pcm> results_;
};
