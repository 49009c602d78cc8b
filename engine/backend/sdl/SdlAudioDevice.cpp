#include "engine/backend/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;

// A clip converted for the mixer. The chunk points into `bytes` (it does not own them).
struct Converted {
    AudioClipHandle clip;  // held so that the cache key stays this clip's
    std::vector<Uint8> bytes;
    Mix_Chunk* chunk = nullptr;
};

int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct SdlAudioDevice::State {
    bool open = false;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    std::unordered_map<const AudioClip*, Converted> chunks;
    std::unordered_map<const void*, int> musicChannels;  // source -> channel
    std::vector<int> freeMusicChannels;
    int allocatedChannels = 0;
    // When each one-shot channel last started, by a running count.
    std::vector<std::uint64_t> oneShotStarted = std::vector<std::uint64_t>(kOneShotChannels, 0);
    std::uint64_t oneShotCount = 0;

    // The channel for `source`'s music, taking a spare one or adding one.
    int MusicChannelFor(const void* source) {
        if (auto it = musicChannels.find(source); it != musicChannels.end()) return it->second;
        int channel;
        if (!freeMusicChannels.empty()) {
            channel = freeMusicChannels.back();
            freeMusicChannels.pop_back();
        } else {
            channel = allocatedChannels;
            allocatedChannels = Mix_AllocateChannels(allocatedChannels + 1);
            if (channel >= allocatedChannels) return -1;
        }
        musicChannels[source] = channel;
        return channel;
    }

    int OneShotChannel() const {
        int oldest = 0;
        for (int c = 0; c < kOneShotChannels; ++c) {
            if (!Mix_Playing(c)) return c;
            if (oneShotStarted[static_cast<std::size_t>(c)] < oneShotStarted[static_cast<std::size_t>(oldest)]) {
                oldest = c;
            }
        }
        return oldest;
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
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kBufferFrames) != 0) {
        error = std::string("no audio: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    State& s = *state_;
    Mix_QuerySpec(&s.frequency, &s.format, &s.channels);
    s.allocatedChannels = Mix_AllocateChannels(kOneShotChannels);
    if (s.allocatedChannels < kOneShotChannels) {
        error = "no audio: the mixer gave " + std::to_string(s.allocatedChannels) + " channels";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    s.open = true;
    return true;
}

void SdlAudioDevice::Close() {
    State& s = *state_;
    if (!s.open) return;
    Mix_HaltChannel(-1);
    for (auto& [clip, converted] : s.chunks) Mix_FreeChunk(converted.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    *state_ = State();
}

bool SdlAudioDevice::IsOpen() const { return state_->open; }

Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClipHandle& clip) {
    State& s = *state_;
    if (!s.open || !clip || clip->samples().empty() || clip->sampleRate() <= 0) return nullptr;
    if (auto it = s.chunks.find(clip.get()); it != s.chunks.end()) return it->second.chunk;

    const auto& samples = clip->samples();
    const int sourceBytes = static_cast<int>(samples.size() * sizeof(std::int16_t));
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip->sampleRate(), s.format, static_cast<Uint8>(s.channels),
                          s.frequency) < 0) {
        return nullptr;
    }
    Converted converted;
    converted.clip = clip;
    converted.bytes.resize(static_cast<std::size_t>(sourceBytes) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(converted.bytes.data(), samples.data(), static_cast<std::size_t>(sourceBytes));
    cvt.buf = converted.bytes.data();
    cvt.len = sourceBytes;
    if (cvt.needed) {
        if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
        converted.bytes.resize(static_cast<std::size_t>(cvt.len_cvt));
    } else {
        converted.bytes.resize(static_cast<std::size_t>(sourceBytes));
    }
    if (converted.bytes.empty()) return nullptr;
    converted.chunk = Mix_QuickLoad_RAW(converted.bytes.data(), static_cast<Uint32>(converted.bytes.size()));
    if (!converted.chunk) return nullptr;
    // The vector's buffer does not move when the entry moves into the map.
    Mix_Chunk* chunk = converted.chunk;
    s.chunks.emplace(clip.get(), std::move(converted));
    return chunk;
}

void SdlAudioDevice::PlayMusic(const void* source, const AudioClipHandle& clip, bool loop, float volume) {
    if (!state_->open) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) {
        StopMusic(source);
        return;
    }
    const int channel = state_->MusicChannelFor(source);
    if (channel < 0) return;
    Mix_Volume(channel, MixVolume(volume));
    Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void SdlAudioDevice::PauseMusic(const void* source, bool paused) {
    const int channel = MusicChannel(source);
    if (channel < 0) return;
    if (paused) {
        Mix_Pause(channel);
    } else {
        Mix_Resume(channel);
    }
}

void SdlAudioDevice::StopMusic(const void* source) {
    State& s = *state_;
    auto it = s.musicChannels.find(source);
    if (it == s.musicChannels.end()) return;
    Mix_HaltChannel(it->second);
    s.freeMusicChannels.push_back(it->second);
    s.musicChannels.erase(it);
}

void SdlAudioDevice::PlayOneShot(const AudioClipHandle& clip, float volume) {
    State& s = *state_;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    const int channel = s.OneShotChannel();
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, 0) < 0) return;
    s.oneShotStarted[static_cast<std::size_t>(channel)] = ++s.oneShotCount;
}

int SdlAudioDevice::MusicChannel(const void* source) const {
    auto it = state_->musicChannels.find(source);
    return it == state_->musicChannels.end() ? -1 : it->second;
}
