#pragma once
// The game's mix, the same on a device and in a file: music sources (streamed from their
// scores, or looping clips) and overlapping one-shot effects, summed at one rate and sent
// out as 16-bit stereo. Around that sum it does what a mix needs and a clip alone cannot:
//  - music fades over kFadeSeconds of output (real time, as an ad stops game time) when it
//    is paused, resumed, stopped or started, so it never cuts with a tick;
//  - an effect that asks for it (its clip's duck) turns the music down while it sounds;
//  - a master gain, then a look-ahead limiter that keeps the estimated true peak under
//    kCeilingDb, so that stingers over music never clip;
//  - an effect with several takes sounds one picked by the mixer's own random stream (never
//    the game's), not the one it played last.
// Everything is single-threaded: a device that mixes on another thread locks around it.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicStream.h"

class AudioMixer {
public:
    static constexpr int kMaxOneShots = 16;      // more at once steal the oldest
    static constexpr double kFadeSeconds = 0.03;  // music in and out
    static constexpr double kDuckAttackSeconds = 0.02;
    static constexpr double kDuckReleaseSeconds = 0.3;
    // Headroom the effect table's quiet rows (0.2) need to be heard over the music; the loud
    // ones are made quieter in their clips instead.
    static constexpr double kMasterGainDb = 7.5;
    static constexpr double kCeilingDb = -1.5;    // of the limiter, on the estimated true peak
    static constexpr double kLimiterReleaseSeconds = 0.12;

    explicit AudioMixer(int rate);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int rate() const { return rate_; }

    // Starts `clip` as `source`'s music from its beginning (fading in), in place of what the
    // source played.
    void PlayMusic(const void* source, const AudioClipHandle& clip, bool loop, float volume);
    // Fades `source`'s music out and holds it where it stopped, or fades it back in from there.
    void PauseMusic(const void* source, bool paused);
    // Fades `source`'s music out and forgets it.
    void StopMusic(const void* source);
    // Plays one take of `clip` once at `volume`, over everything else.
    void PlayOneShot(const AudioClipHandle& clip, float volume);

    // Mixes the next out.size() / 2 frames of interleaved stereo.
    void Render(std::span<std::int16_t> out);

private:
    struct Music;
    struct OneShot {
        AudioClipHandle clip;
        const AudioClip::Samples* take = nullptr;
        double position = 0.0;  // in the take's samples
        double step = 1.0;      // take samples per output sample
        float volume = 1.0f;
    };
    class Limiter;

    void MixMusic(std::span<float> mix);
    void MixOneShots(std::span<float> mix);
    int PickTake(const AudioClip& clip);
    // The duck gain the effects sounding now ask of the music.
    double DuckTarget() const;

    int rate_;
    std::unordered_map<const void*, std::unique_ptr<Music>> music_;
    std::vector<std::unique_ptr<Music>> leaving_;  // stopped or replaced, fading out
    std::vector<OneShot> oneShots_;
    std::unordered_map<const AudioClip*, int> lastTake_;
    std::uint32_t takeState_ = 0x2545f491u;
    double duckGain_ = 1.0;
    std::unique_ptr<Limiter> limiter_;
    std::vector<float> scratch_;
    std::vector<float> musicScratch_;
    std::vector<float> chunk_;
};
