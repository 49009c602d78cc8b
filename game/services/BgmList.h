#pragma once
// The music player: one track on one audio source.

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

class AudioSource;

class BgmList : public Behaviour {
public:
    AudioSource* audioSource = nullptr;
    // Set by the scene builder; checked by ValidateWiring after the build.
    std::vector<RequiredRef> RequiredRefs() const override {
        return {{"audioSource", audioSource}};
    }
    AudioClipHandle bgm_001;

    // Puts the track on the source and starts it.
    void PlayMusic();
    // true pauses the music, false resumes it where it stopped.
    void Pause(bool f);
};
