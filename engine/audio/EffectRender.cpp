#include "engine/audio/EffectRender.h"

#include <algorithm>

EffectRender::EffectRender(Synth::Sound sound)
    : sound_(std::move(sound)), takes_(std::max(sound_.variants, 1)), firstSamples_(Synth::Samples(sound_)) {}

void EffectRender::StartTake() {
    current_ = Synth::TakeOf(sound_, take_);
    mix_.assign(Synth::Samples(current_), 0.0f);
    voice_ = 0;
    renderer_.reset();
}

std::size_t EffectRender::StepVoice(std::size_t samples) {
    const Synth::Voice& v = current_.voices[voice_];
    if (!renderer_) {
        renderer_.emplace(v, current_.rate);
        at_ = Synth::StartSample(v, current_.rate);
    }
    std::size_t done = 0;
    if (at_ < mix_.size()) {
        const std::size_t room = std::min(samples, mix_.size() - at_);
        done = renderer_->AddTo(std::span<float>(mix_).subspan(at_, room));
        at_ += done;
    }
    // A voice past the end of the mix is dropped there, as a whole render drops it.
    if (renderer_->Done() || at_ >= mix_.size()) {
        renderer_.reset();
        ++voice_;
    }
    return std::max<std::size_t>(done, 1);
}

void EffectRender::FinishTake() {
    for (float& s : mix_) s = static_cast<float>(s * current_.volume);
    results_.push_back(Synth::ToPcm(mix_));
    mix_ = {};
    ++take_;
    if (!Done()) StartTake();
}

bool EffectRender::Step(std::size_t samples) {
    std::size_t left = std::max<std::size_t>(samples, 1);
    // The first take's mix is made at the first step, not when the sound is loaded.
    if (!started_ && !Done()) StartTake();
    started_ = true;
    while (!Done() && left > 0) {
        if (voice_ >= current_.voices.size()) {
            FinishTake();
            continue;
        }
        const std::size_t done = StepVoice(left);
        left -= std::min(left, done);
    }
    if (!Done() && voice_ >= current_.voices.size()) FinishTake();
    return Done();
}
