#pragma once
// Plays a clip on the scene's audio device: the music (Play, Pause, UnPause, looping as
// set) and overlapping one-shot effects at a volume scale.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class AudioSource : public Component {
public:
    ~AudioSource() override;

    AudioClipHandle clip;
    bool loop = true;
    float volume = 1.0f;

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    // Plays `oneShot` once at volume × volumeScale, over anything already playing.
    void PlayOneShot(const AudioClipHandle& oneShot, float volumeScale = 1.0f);

private:
    bool playing_ = false;
    bool paused_ = false;
};
