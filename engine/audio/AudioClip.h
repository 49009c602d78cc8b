#pragma once
// A sound held in memory, shared by handle: an effect as one or more takes of mono 16-bit
// samples (takes of an effect that repeats differ a little, and the mixer picks among them),
// or a piece of music kept as its score and synthesised as it plays.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
    // A piece of music, rendered by the mixer as it plays, at the mixer's rate.
    AudioClip(std::string name, std::shared_ptr<const Synth::Music> score)
        : name_(std::move(name)), sampleRate_(score ? score->rate : 0), score_(std::move(score)) {
        takes_.emplace_back();
    }

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    // The first take (empty for music and for a silent clip).
    const Samples& samples() const { return takes_.front(); }
    const std::vector<Samples>& takes() const { return takes_; }
    // The music's score, or nullptr for an effect.
    const std::shared_ptr<const Synth::Music>& score() const { return score_; }
    // dB the music goes down by while this effect plays (0: it does not).
    float duckDb() const { return duckDb_; }
    // Length in seconds: of the first take, or of one pass of the music.
    float length() const {
        if (score_) return score_->rate > 0 ? static_cast<float>(Synth::LoopSamples(*score_)) / score_->rate : 0.0f;
        return sampleRate_ > 0 ? static_cast<float>(samples().size()) / sampleRate_ : 0.0f;
    }
    // True when playing it would sound nothing.
    bool silent() const { return !score_ && samples().empty(); }

private:
    std::string name_;
    int sampleRate_;
    std::vector<Samples> takes_;
    std::shared_ptr<const Synth::Music> score_;
    float duckDb_ = 0.0f;
};

using AudioClipHandle = std::shared_ptr<const AudioClip>;
