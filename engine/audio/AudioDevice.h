#pragma once
// Where audio sources send their sound: a mixer on a real device, or none when headless.
// Music is one looping channel per source; effects are overlapping one-shots.

#include "engine/audio/AudioClip.h"

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void PlayMusic(const void* source, const AudioClipHandle& clip, bool loop, float volume) = 0;
    virtual void PauseMusic(const void* source, bool paused) = 0;
    virtual void StopMusic(const void* source) = 0;
    virtual void PlayOneShot(const AudioClipHandle& clip, float volume) = 0;
    // Samples per second of what the device plays: clips are rendered at it.
    virtual int SampleRate() const { return Synth::kDefaultRate; }

    // The device in use, or nullptr (headless: sources keep their state but nothing sounds).
    static AudioDevice* Current();
    static void SetCurrent(AudioDevice* device);
};
