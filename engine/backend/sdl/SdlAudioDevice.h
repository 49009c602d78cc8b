#pragma once
// The game's sound through SDL2_mixer: each music source on a channel of its own, effects as
// overlapping one-shots on a pool of channels, clips converted once to the mixer's format.

#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

class SdlAudioDevice : public AudioDevice {
public:
    // Channels kept for one-shots; music channels come on top, one per playing source.
    static constexpr int kOneShotChannels = 16;

    SdlAudioDevice();
    // Closes the device; stops being the current device if it still is.
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the mixer (44100 Hz, 16-bit, stereo or whatever rate and channel count the
    // machine gives), starting SDL's audio subsystem as needed. False with a one-line reason
    // when there is no audio device; the game then goes on without sound. SDL2_mixer has one
    // mixer per process, so only one device may be open at a time. Opening twice is a no-op.
    bool Open(std::string& error);
    // Stops everything, frees the converted clips and closes the mixer. Safe when not open.
    void Close();
    bool IsOpen() const;

    // Everything below does nothing while the device is not open.
    void PlayMusic(const void* source, const AudioClipHandle& clip, bool loop, float volume) override;
    void PauseMusic(const void* source, bool paused) override;
    void StopMusic(const void* source) override;
    // On a free one-shot channel, else on the one whose effect started longest ago.
    void PlayOneShot(const AudioClipHandle& clip, float volume) override;

    // The mixer channel that `source`'s music holds, or -1 when it has none.
    int MusicChannel(const void* source) const;
    // `clip` in the mixer's format, converted on first use and kept (with the clip) until
    // Close; nullptr when the device is not open or the clip is empty or cannot be converted.
    // The device owns the chunk.
    Mix_Chunk* ChunkFor(const AudioClipHandle& clip);

private:
    struct State;
    std::unique_ptr<State> state_;
};
