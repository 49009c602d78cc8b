#pragma once
// A sound held in memory, shared by handle: an effect as one or more takes of mono 16-bit
// samples (takes of an effect that repeats differ a little, and the mixer picks among them),
// or a piece of music kept as its score and synthesised as it plays. An effect may come still
// to be rendered: a slice at a time when the frames have time (RenderSome), the rest when it
// is first needed (Prepare, and every reading of its samples). Rendering happens on the
// game's thread; a device's audio thread only ever sees a clip that is Ready.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/EffectRender.h"
#include "engine/audio/Synth.h"

class AudioClip {
public:
    using Samples = std::vector<std::int16_t>;

    // An effect of one take.
    AudioClip(std::string name, int sampleRate, Samples samples)
        : name_(std::move(name)), sampleRate_(sampleRate) {
        takes_.push_back(std::move(samples));
    }
    // An effect of several takes (at least one), turning the music down by `duckDb` while it plays.
    AudioClip(std::string name, int sampleRate, std::vector<Samples> takes, float duckDb)
        : name_(std::move(name)), sampleRate_(sampleRate), takes_(std::move(takes)), duckDb_(duckDb) {
        if (takes_.empty()) takes_.emplace_back();
    }
    // An effect whose takes `render` makes later, turning the music down by `duckDb` while it plays.
    AudioClip(std::string name, int sampleRate, std::unique_ptr<EffectRender> render, float duckDb)
        : name_(std::move(name)), sampleRate_(sampleRate), duckDb_(duckDb), render_(std::move(render)) {
        ready_ = !render_;
        if (ready_) takes_.emplace_back();
    }
    // A piece of music, rendered by the mixer as it plays, at the mixer's rate.
    AudioClip(std::string name, std::shared_ptr<const Synth::Music> score)
        : name_(std::move(name)), sampleRate_(score ? score->rate : 0), score_(std::move(score)) {
        takes_.emplace_back();
    }

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    // The first take (empty for music and for a silent clip); renders what is left first.
    const Samples& samples() const { return takes().front(); }
    const std::vector<Samples>& takes() const {
        Prepare();
        return takes_;
    }
    // Every take is rendered.
    bool Ready() const { return ready_.load(std::memory_order_acquire); }
    // Renders what is left of the takes now.
    void Prepare() const {
        while (!Ready()) RenderSome(SIZE_MAX);
    }
    // Renders about `samples` more voice samples; true once Ready.
    bool RenderSome(std::size_t samples) const;
    // The music's score, or nullptr for an effect.
    const std::shared_ptr<const Synth::Music>& score() const { return score_; }
    // dB the music goes down by while this effect plays (0: it does not).
    float duckDb() const { return duckDb_; }
    // Length in seconds: of the first take, or of one pass of the music.
    float length() const;
    // True when playing it would sound nothing.
    bool silent() const;

private:
    std::string name_;
    int sampleRate_;
    mutable std::vector<Samples> takes_;  // filled by RenderSome when the clip comes still to render
    std::shared_ptr<const Synth::Music> score_;
    float duckDb_ = 0.0f;
    // Still to render: the render, and the flag that publishes the takes it filled.
    mutable std::unique_ptr<EffectRender> render_;
    mutable std::atomic<bool> ready_{true};
};

using AudioClipHandle = std::shared_ptr<const AudioClip>;
