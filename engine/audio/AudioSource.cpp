/*
 * Keeps a source's playing and paused state and passes its requests to the current device, which
 * knows the source's music by the source's address. Without a device the state still changes.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/EngineContext.h"

namespace {
AudioDevice*& CurrentDevice() { return EngineContext::Current().audioDevice; }
}  // namespace

AudioDevice* AudioDevice::Current() { return CurrentDevice(); }
void AudioDevice::SetCurrent(AudioDevice* device) { CurrentDevice() = device; }

AudioSource::~AudioSource() {
    // A paused source still counts as playing here, so its held music is dropped too.
    if (playing_) Stop();
}

void AudioSource::Play() {
    playing_ = true;
    paused_ = false;
    // Play on a paused source starts the clip again from its beginning; only UnPause resumes it.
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
    AudioDevice* d = AudioDevice::Current();
    if (!d || !oneShot) return;
    // Rendered here, on the game's thread, before a device (and its audio thread) sees it.
    oneShot->Prepare();
    d->PlayOneShot(oneShot, volume * volumeScale);
}
