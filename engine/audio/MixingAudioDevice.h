#pragma once
// An audio device that mixes what would sound into samples the caller takes, frame by frame:
// a headless run writes them to a file (--audio-out), so that what a player would hear can be
// heard and measured without a device.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

class MixingAudioDevice : public AudioDevice {
public:
    explicit MixingAudioDevice(int rate = Synth::kDefaultRate) : mixer_(rate) {}
    // Stops being the current device if it still is.
    ~MixingAudioDevice() override;

    void PlayMusic(const void* source, const AudioClipHandle& clip, bool loop, float volume) override;
    void PauseMusic(const void* source, bool paused) override;
    void StopMusic(const void* source) override;
    void PlayOneShot(const AudioClipHandle& clip, float volume) override;
    int SampleRate() const override { return mixer_.rate(); }

    // The interleaved stereo of the next `seconds` of output: as many frames as bring the
    // total to the rate times the seconds asked for so far, so that no fraction is lost.
    std::span<const std::int16_t> Advance(double seconds);

private:
    AudioMixer mixer_;
    double seconds_ = 0.0;    // asked for so far
    std::uint64_t frames_ = 0;  // mixed so far
    std::vector<std::int16_t> block_;
};
