/*
 * Connects the game's mixer to SDL2_mixer through its music hook: Open installs State::Fill, which
 * SDL then calls on its audio thread for each block of samples, while the game's calls change the
 * same mixer under the lock in State. The mixer exists only between a successful Open and Close,
 * so the play calls test the open flag before they touch it.
 */
#include "engine/backend/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace {

constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;

}  // namespace

struct SdlAudioDevice::State {
    bool open = false;
    int frequency = 0;
    int channels = 0;
    std::unique_ptr<AudioMixer> mixer;
    std::mutex lock;                  // the game's calls against SDL's audio thread
    std::vector<std::int16_t> stereo;  // the mixer's output before it is spread over the channels

    // SDL_mixer's request for `bytes` of 16-bit samples in the device's channel layout.
    static void SDLCALL Fill(void* self, Uint8* stream, int bytes) {
        auto& s = *static_cast<State*>(self);
        const auto samples = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
        const auto channels = static_cast<std::size_t>(std::max(s.channels, 1));
        const std::size_t frames = samples / channels;
        {
            // The lock is held only while the mixer renders. The stereo buffer is used by this
            // callback alone, so the copying below needs no lock and the game's calls wait less.
            std::lock_guard<std::mutex> guard(s.lock);
            s.stereo.resize(frames * 2);
            if (s.mixer) s.mixer->Render(s.stereo);
        }
        std::vector<std::int16_t>& out = s.stereo;
        auto* to = reinterpret_cast<std::int16_t*>(stream);
        // Silence goes in first because the loop writes two channels at most. With 6 channels,
        // 12288 bytes are 6144 samples or 1024 frames; frame 1 fills samples 6 and 7, and 8 to 11
        // stay silent.
        std::memset(stream, 0, static_cast<std::size_t>(bytes));
        for (std::size_t f = 0; f < frames; ++f) {
            for (std::size_t c = 0; c < std::min<std::size_t>(channels, 2); ++c) to[f * channels + c] = out[f * 2 + c];
        }
    }
};

SdlAudioDevice::SdlAudioDevice() : state_(std::make_unique<State>()) {}

SdlAudioDevice::~SdlAudioDevice() {
    Close();
    if (AudioDevice::Current() == this) AudioDevice::SetCurrent(nullptr);
}

bool SdlAudioDevice::Open(std::string& error) {
    if (state_->open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, kBufferFrames) != 0) {
        error = std::string("no audio: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    State& s = *state_;
    Uint16 format = 0;
    // The device may differ from what was asked for, so the mixer is built for the rate reported
    // here. Fill writes 16-bit samples, so another format is refused.
    Mix_QuerySpec(&s.frequency, &format, &s.channels);
    if (format != AUDIO_S16SYS || s.frequency <= 0 || s.channels <= 0) {
        error = "no audio: the device gave a format the game does not mix for";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    s.mixer = std::make_unique<AudioMixer>(s.frequency);
    s.open = true;
    // Hooked last: Fill may run on the audio thread as soon as this is set, and it needs the mixer
    // and the channel count.
    Mix_HookMusic(&State::Fill, &s);
    return true;
}

void SdlAudioDevice::Close() {
    State& s = *state_;
    if (!s.open) return;
    // The hook is removed and the device closed before the mixer is freed; otherwise Fill could
    // still be rendering from it.
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.open = false;
    s.mixer.reset();
    s.frequency = 0;
    s.channels = 0;
}

bool SdlAudioDevice::IsOpen() const { return state_->open; }

int SdlAudioDevice::SampleRate() const { return state_->open ? state_->frequency : kFrequency; }

int SdlAudioDevice::Channels() const { return state_->open ? state_->channels : 0; }

void SdlAudioDevice::PlayMusic(const void* source, const AudioClipHandle& clip, bool loop, float volume) {
    if (!state_->open) return;
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->mixer->PlayMusic(source, clip, loop, volume);
}

void SdlAudioDevice::PauseMusic(const void* source, bool paused) {
    if (!state_->open) return;
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->mixer->PauseMusic(source, paused);
}

void SdlAudioDevice::StopMusic(const void* source) {
    if (!state_->open) return;
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->mixer->StopMusic(source);
}

void SdlAudioDevice::PlayOneShot(const AudioClipHandle& clip, float volume) {
    if (!state_->open) return;
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->mixer->PlayOneShot(clip, volume);
}
