#pragma once
// Plays a piece of music for ever, a block at a time: each note starts as a voice when its
// beat comes and rings until its release has ended, across the end of the piece too, so that
// the piece goes round without a seam and nothing of it is rendered ahead of time. Every pass
// is sample for sample the same.

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/Synth.h"
#include "engine/audio/VoiceRenderer.h"

class MusicStream {
public:
    // `music` at `rate` samples per second (its own rate is not used).
    MusicStream(std::shared_ptr<const Synth::Music> music, int rate);

    // Adds the next out.size() samples, times `gain` and the piece's volume, into `out`.
    void AddTo(std::span<float> out, float gain);
    // Samples in one pass of the piece (0: it has none and stays silent).
    std::size_t PassSamples() const { return pass_; }
    // Where the next sample lies in the pass.
    std::size_t Position() const { return position_; }
    // Voices sounding now.
    std::size_t Voices() const { return active_.size(); }

private:
    struct Note {
        std::size_t at;  // sample of the pass it starts on
        Synth::Voice voice;
    };
    struct Sounding {
        VoiceRenderer voice;
        std::size_t delay;  // samples into the current block before it starts
    };

    void AddBlock(std::span<float> out, float gain);

    std::shared_ptr<const Synth::Music> music_;
    int rate_;
    std::vector<Note> notes_;  // by start
    std::vector<Sounding> active_;
    std::size_t pass_ = 0;
    std::size_t position_ = 0;
    std::size_t next_ = 0;  // the next note to start
};
