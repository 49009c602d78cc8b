#pragma once
// The music player: one track on one audio source.

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Wire.h"

class AudioSource;

class BgmList : public Behaviour {
public:
    // The music source's volume, as the scene builder sets it (scene data).
    static constexpr float kSourceVolume = 0.5f;

    Wire<AudioSource> audioSource{this, "audioSource"};
    AudioClipHandle bgm_001;

    // Puts the track on the source and starts it, unless the player has the music off.
    void PlayMusic();
    // true pauses the music, false resumes it where it stopped.
    void Pause(bool f);
    // The player's music setting, applied at once: off stops the track, on starts it again
    // from its beginning (paused, if the game holds it paused).
    void MusicOn(bool on);

private:
    bool _paused = false;  // what Pause last asked for
};
