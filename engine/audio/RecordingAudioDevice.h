#pragma once
// An audio device that sounds nothing and remembers what would have played: the music state
// of every source and each one-shot, for headless runs and tests.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

class RecordingAudioDevice : public AudioDevice {
public:
    // What a music source last asked for.
    struct Music {
        std::string clip;      // clip name
        bool playing = false;  // started and not stopped (also true while paused)
        bool paused = false;
        bool loop = false;
        float volume = 1.0f;   // 0..1
    };
    // One effect that would have sounded.
    struct OneShot {
        std::string clip;    // clip name
        float volume = 1.0f; // 0..1, the source's volume times the scale
        double time = 0.0;   // game time (Time::Now()) of the request, seconds
    };

    // Stops being the current device if it still is.
    ~RecordingAudioDevice() override;

    void PlayMusic(const void* source, const AudioClipHandle& clip, bool loop, float volume) override;
    void PauseMusic(const void* source, bool paused) override;
    void StopMusic(const void* source) override;
    void PlayOneShot(const AudioClipHandle& clip, float volume) override;

    // The music state of `source` (kept after Stop, with playing false), or nullptr if the
    // source never played music here. Valid until the next call on this device.
    const Music* MusicOf(const void* source) const;
    // Every one-shot so far, oldest first.
    // The most recent one-shots, oldest first (at most kKeptOneShots: a run of hours keeps flat memory).
    const std::vector<OneShot>& OneShots() const { return oneShots_; }
    static constexpr std::size_t kKeptOneShots = 4096;
    // Forgets everything recorded.
    void Clear();

private:
    std::unordered_map<const void*, Music> music_;
    std::vector<OneShot> oneShots_;
};
