/*
 * Turns a score into notes ordered by start sample, then mixes them block by block. AddTo cuts the
 * output at the end of the pass; AddBlock starts the notes that fall due and adds every sounding
 * voice.
 */
#include "engine/audio/MusicStream.h"

#include <algorithm>
#include <cmath>

MusicStream::MusicStream(std::shared_ptr<const Synth::Music> music, int rate) : music_(std::move(music)), rate_(rate) {
    if (!music_ || rate <= 0) return;
    Synth::Music atRate = *music_;
    atRate.rate = rate;
    pass_ = Synth::LoopSamples(atRate);
    if (pass_ == 0) return;
    for (const Synth::Track& track : music_->tracks) {
        for (const Synth::ScheduledVoice& note : Synth::Schedule(atRate, track)) {
            // A start beyond the pass wraps round: with a pass of 1000, 1010 becomes 10.
            notes_.push_back({note.at % pass_, note.voice});
        }
    }
    // next_ only moves forward within a pass, so the tracks' notes must be merged by start.
    std::stable_sort(notes_.begin(), notes_.end(), [](const Note& a, const Note& b) { return a.at < b.at; });
}

void MusicStream::AddTo(std::span<float> out, float gain) {
    if (pass_ == 0) return;
    gain *= static_cast<float>(music_->volume);
    while (!out.empty()) {
        const std::size_t n = std::min(out.size(), pass_ - position_);
        AddBlock(out.first(n), gain);
        out = out.subspan(n);
    }
}

void MusicStream::AddBlock(std::span<float> out, float gain) {
    const std::size_t end = position_ + out.size();
    for (; next_ < notes_.size() && notes_[next_].at < end; ++next_) {
        active_.push_back({VoiceRenderer(notes_[next_].voice, rate_), notes_[next_].at - position_});
    }
    for (Sounding& s : active_) {
        if (s.delay >= out.size()) {
            s.delay -= out.size();
            continue;
        }
        s.voice.AddTo(out.subspan(s.delay), gain);
        s.delay = 0;
    }
    active_.erase(std::remove_if(active_.begin(), active_.end(), [](const Sounding& s) { return s.voice.Done(); }),
                  active_.end());
    position_ = end;
    // Only the note cursor rewinds; active_ is kept, so tails ring on into the next pass.
    if (position_ >= pass_) {
        position_ = 0;
        next_ = 0;
    }
}
