/*
 * Keeps one music entry per source, keyed by the source's address, and a list of one-shots; play
 * creates or overwrites an entry, while pause and stop only change one that exists.
 */
#include "engine/audio/RecordingAudioDevice.h"

#include "engine/core/Time.h"

RecordingAudioDevice::~RecordingAudioDevice() {
    if (AudioDevice::Current() == this) AudioDevice::SetCurrent(nullptr);
}

void RecordingAudioDevice::PlayMusic(const void* source, const AudioClipHandle& clip, bool loop, float volume) {
    Music& m = music_[source];
    // A null clip still counts as playing, under an empty name.
    m.clip = clip ? clip->name() : std::string();
    m.playing = true;
    m.paused = false;
    m.loop = loop;
    m.volume = volume;
}

void RecordingAudioDevice::PauseMusic(const void* source, bool paused) {
    auto it = music_.find(source);
    // Keeps `paused` from being true on a source that is not playing.
    if (it == music_.end() || !it->second.playing) return;
    it->second.paused = paused;
}

void RecordingAudioDevice::StopMusic(const void* source) {
    auto it = music_.find(source);
    if (it == music_.end()) return;
    it->second.playing = false;
    it->second.paused = false;
}

void RecordingAudioDevice::PlayOneShot(const AudioClipHandle& clip, float volume) {
    if (!clip) return;
    // At 4096 entries the oldest 2048 go at once, so the rest are shifted once in 2048 calls
    // instead of at each.
    if (oneShots_.size() >= kKeptOneShots) oneShots_.erase(oneShots_.begin(), oneShots_.begin() + kKeptOneShots / 2);
    oneShots_.push_back({clip->name(), volume, Time::Now()});
}

const RecordingAudioDevice::Music* RecordingAudioDevice::MusicOf(const void* source) const {
    auto it = music_.find(source);
    return it == music_.end() ? nullptr : &it->second;
}

void RecordingAudioDevice::Clear() {
    music_.clear();
    oneShots_.clear();
}
