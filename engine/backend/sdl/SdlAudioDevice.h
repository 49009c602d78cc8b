#pragma once
// The game's sound on the machine's audio device: SDL2_mixer opens the device and asks for
// samples, and the game's own mixer (AudioMixer) makes them, the same mix a headless run
// writes to a file. The mixer runs on SDL's audio thread; every call from the game locks it.

#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

class SdlAudioDevice : public AudioDevice {
public:
    // The rate asked for; the device may give another, and clips are rendered at what it gives.
    static constexpr int kFrequency = 48000;

    SdlAudioDevice();
    // Closes the device; stops being the current device if it still is.
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the device (16-bit at kFrequency, stereo, or whatever rate and channel count the
    // machine gives), starting SDL's audio subsystem as needed. False with a one-line reason
    // when there is no audio device; the game then goes on without sound. SDL2_mixer has one
    // mixer per process, so only one device may be open at a time. Opening twice is a no-op.
    bool Open(std::string& error);
    // Stops everything and closes the device. Safe when not open.
    void Close();
    bool IsOpen() const;
    // The rate the device opened at (kFrequency while closed).
    int SampleRate() const override;
    // Channels of the open device (0 while closed); the mix goes to the first two.
    int Channels() const;

    // Everything below does nothing while the device is not open.
    void PlayMusic(const void* source, const AudioClipHandle& clip, bool loop, float volume) override;
    void PauseMusic(const void* source, bool paused) override;
    void StopMusic(const void* source) override;
    void PlayOneShot(const AudioClipHandle& clip, float volume) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};
