#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/EngineContext.h"

namespace {
AudioDevice*& CurrentDevice() { return EngineContext::Current().audioDevice; }
}  // namespace

AudioDevice* AudioDevice::Current() { return CurrentDevice(); }
void AudioDevice::SetCurrent(AudioDevice* device) { CurrentDevice() = device; }

AudioSource::~AudioSource() {
    if (playing_) Stop();
}

void AudioSource::Play() {
    playing_ = true;
    paused_ = false;
    if (AudioDevice* d = AudioDevice::Current(); d && clip) d->PlayMusic(this, clip, loop, volume);
}

void AudioSource::Pause() {
    if (!playing_) return;
    paused_ = true;
    if (AudioDevice* d = AudioDevice::Current()) d->PauseMusic(this, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (AudioDevice* d = AudioDevice::Current()) d->PauseMusic(this, false);
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    if (AudioDevice* d = AudioDevice::Current()) d->StopMusic(this);
}

void AudioSource::PlayOneShot(const AudioClipHandle& oneShot, float volumeScale) {
    if (AudioDevice* d = AudioDevice::Current(); d && oneShot) d->PlayOneShot(oneShot, volume * volumeScale);
}
