/*
 * Hands the device calls straight to its mixer and turns elapsed seconds into whole frames of
 * output.
 */
#include "engine/audio/MixingAudioDevice.h"

#include <cmath>

MixingAudioDevice::~MixingAudioDevice() {
    if (AudioDevice::Current() == this) AudioDevice::SetCurrent(nullptr);
}

void MixingAudioDevice::PlayMusic(const void* source, const AudioClipHandle& clip, bool loop, float volume) {
    mixer_.PlayMusic(source, clip, loop, volume);
}

void MixingAudioDevice::PauseMusic(const void* source, bool paused) { mixer_.PauseMusic(source, paused); }

void MixingAudioDevice::StopMusic(const void* source) { mixer_.StopMusic(source); }

void MixingAudioDevice::PlayOneShot(const AudioClipHandle& clip, float volume) { mixer_.PlayOneShot(clip, volume); }

std::span<const std::int16_t> MixingAudioDevice::Advance(double seconds) {
    seconds_ += std::max(seconds, 0.0);
    // Rounding the running total keeps errors from adding up: at 100 frames per second, three
    // calls of 0.125 s reach 13, 25 and 38, giving 13, 12 and 13 frames.
    const auto target = static_cast<std::uint64_t>(std::llround(seconds_ * mixer_.rate()));
    const std::uint64_t frames = target > frames_ ? target - frames_ : 0;
    frames_ += frames;
    block_.assign(static_cast<std::size_t>(frames) * 2, 0);
    mixer_.Render(block_);
    // The span views block_, so the next Advance overwrites it.
    return block_;
}
