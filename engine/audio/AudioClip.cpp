/*
 * Finishes a clip's deferred rendering and answers for its length and silence, from the takes once
 * Ready and from the pending render before that.
 */
#include "engine/audio/AudioClip.h"

bool AudioClip::RenderSome(std::size_t samples) const {
    if (Ready()) return true;
    if (!render_->Step(samples)) return false;
    takes_ = render_->TakeResults();
    if (takes_.empty()) takes_.emplace_back();
    render_.reset();
    // Stored last, with release order: a thread that sees Ready must also find takes_ filled.
    ready_.store(true, std::memory_order_release);
    return true;
}

float AudioClip::length() const {
    if (score_) return score_->rate > 0 ? static_cast<float>(Synth::LoopSamples(*score_)) / score_->rate : 0.0f;
    if (sampleRate_ <= 0) return 0.0f;
    const std::size_t samples = Ready() ? takes_.front().size() : render_->FirstTakeSamples();
    return static_cast<float>(samples) / sampleRate_;
}

bool AudioClip::silent() const {
    if (score_) return false;
    return Ready() ? takes_.front().empty() : render_->FirstTakeSamples() == 0;
}
