// Audio: sources driving the recording device, and the SDL2_mixer device on SDL's dummy
// driver (channels, pause, clip conversion).

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/EngineContext.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace {

// A clip holding one value for `seconds`.
AudioClipHandle Tone(const std::string& name, int rate, double seconds, std::int16_t value = 8000) {
    const auto count = static_cast<std::size_t>(std::lround(rate * seconds));
    return std::make_shared<const AudioClip>(name, rate, std::vector<std::int16_t>(count, value));
}

struct RecordingAudio : ::testing::Test {
    RecordingAudioDevice device;
    GameObject object{"Sound"};
    AudioSource& source = object.AddComponent<AudioSource>();
    AudioClipHandle bgm = Tone("bgm_001", 22050, 0.1);

    void SetUp() override {
        EngineContext::Reset();
        AudioDevice::SetCurrent(&device);
        source.clip = bgm;
    }
    void TearDown() override { AudioDevice::SetCurrent(nullptr); }
};

}  // namespace

TEST_F(RecordingAudio, MusicFollowsPlayPauseUnPauseAndStop) {
    source.volume = 0.5f;
    source.loop = false;
    source.Pause();  // nothing is playing yet: nothing to record
    EXPECT_EQ(device.MusicOf(&source), nullptr);

    source.Play();
    const RecordingAudioDevice::Music* music = device.MusicOf(&source);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->clip, "bgm_001");
    EXPECT_TRUE(music->playing);
    EXPECT_FALSE(music->paused);
    EXPECT_FALSE(music->loop);
    EXPECT_FLOAT_EQ(music->volume, 0.5f);

    source.Pause();
    EXPECT_TRUE(device.MusicOf(&source)->paused);
    EXPECT_TRUE(device.MusicOf(&source)->playing);
    EXPECT_FALSE(source.isPlaying());
    source.UnPause();
    EXPECT_FALSE(device.MusicOf(&source)->paused);
    EXPECT_TRUE(source.isPlaying());

    source.Pause();
    source.Play();  // a restart is not paused
    EXPECT_FALSE(device.MusicOf(&source)->paused);

    source.Stop();
    EXPECT_FALSE(device.MusicOf(&source)->playing);
    source.UnPause();  // after Stop there is nothing to resume
    EXPECT_FALSE(device.MusicOf(&source)->playing);
    EXPECT_FALSE(device.MusicOf(&source)->paused);
    EXPECT_TRUE(device.OneShots().empty());
}

TEST_F(RecordingAudio, OneShotsOverlapAtTheSourceVolumeTimesTheScaleWithTheirGameTime) {
    source.volume = 0.5f;
    source.Play();
    source.PlayOneShot(Tone("se_001", 22050, 0.1), 0.2f);
    source.PlayOneShot(Tone("se_002", 22050, 0.1));
    Time::BeginFrame(0.25);
    source.PlayOneShot(Tone("se_001", 22050, 0.1), 2.0f);
    source.PlayOneShot(nullptr);

    const auto& shots = device.OneShots();
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[0].clip, "se_001");
    EXPECT_FLOAT_EQ(shots[0].volume, 0.1f);
    EXPECT_DOUBLE_EQ(shots[0].time, 0.0);
    EXPECT_EQ(shots[1].clip, "se_002");
    EXPECT_FLOAT_EQ(shots[1].volume, 0.5f);
    EXPECT_EQ(shots[2].clip, "se_001");
    EXPECT_FLOAT_EQ(shots[2].volume, 1.0f);
    EXPECT_DOUBLE_EQ(shots[2].time, Time::Now());
    EXPECT_GT(shots[2].time, 0.0);
    // The effects leave the music alone.
    EXPECT_TRUE(device.MusicOf(&source)->playing);
    EXPECT_EQ(device.MusicOf(&source)->clip, "bgm_001");
}

TEST_F(RecordingAudio, ASourceDestroyedWhilePlayingOrPausedStopsOnlyItsOwnMusic) {
    source.Play();
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "playing");
        auto other = std::make_unique<GameObject>("Other");
        AudioSource& doomed = other->AddComponent<AudioSource>();
        doomed.clip = Tone("bgm_002", 22050, 0.1);
        doomed.Play();
        if (paused) doomed.Pause();
        const void* key = &doomed;
        other.reset();
        ASSERT_NE(device.MusicOf(key), nullptr);
        EXPECT_FALSE(device.MusicOf(key)->playing);
        EXPECT_FALSE(device.MusicOf(key)->paused);
        EXPECT_TRUE(device.MusicOf(&source)->playing);
    }
}

namespace {

// The SDL device on SDL's dummy driver: real mixing into nowhere, in real time.
class SdlAudio : public ::testing::Test {
protected:
    SdlAudioDevice device;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;

    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << "SDL's dummy audio driver cannot start: " << SDL_GetError();
        std::string error;
        if (!device.Open(error)) GTEST_SKIP() << "the dummy audio device cannot open: " << error;
        ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    }
    void TearDown() override {
        device.Close();
        SDL_Quit();
    }

    // The one-shot channels now holding `chunk`.
    static std::vector<int> OneShotChannelsWith(const Mix_Chunk* chunk) {
        std::vector<int> found;
        for (int c = 0; c < SdlAudioDevice::kOneShotChannels; ++c) {
            if (Mix_Playing(c) && Mix_GetChunk(c) == chunk) found.push_back(c);
        }
        return found;
    }
};

}  // namespace

TEST_F(SdlAudio, ClipsAreConvertedOnceToTheOpenedRateAndChannels) {
    ASSERT_EQ(format, AUDIO_S16SYS);
    ASSERT_GE(channels, 1);
    struct Case {
        int rate;
        std::size_t samples;
    };
    for (const Case& c : {Case{22050, 22050}, Case{22050, 1001}, Case{44100, 4410}, Case{11025, 2205}}) {
        SCOPED_TRACE("rate " + std::to_string(c.rate) + ", samples " + std::to_string(c.samples));
        const std::int16_t value = 8000;
        auto clip = std::make_shared<const AudioClip>("tone", c.rate, std::vector<std::int16_t>(c.samples, value));
        Mix_Chunk* chunk = device.ChunkFor(clip);
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(device.ChunkFor(clip), chunk);

        const auto frames = static_cast<std::size_t>(
            std::llround(static_cast<double>(c.samples) * frequency / c.rate));
        EXPECT_EQ(chunk->alen, frames * static_cast<std::size_t>(channels) * sizeof(std::int16_t));

        // Away from the edges every channel carries the clip's value.
        const auto* out = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        const std::size_t middle = frames / 2 * static_cast<std::size_t>(channels);
        for (int ch = 0; ch < channels; ++ch) EXPECT_NEAR(out[middle + static_cast<std::size_t>(ch)], value, 80);
    }
    EXPECT_EQ(device.ChunkFor(std::make_shared<const AudioClip>("empty", 22050, std::vector<std::int16_t>())),
              nullptr);
}

TEST_F(SdlAudio, OneShotsOverlapOnFreeChannelsThenReplaceTheOldest) {
    auto first = Tone("first", 22050, 5.0);
    auto second = Tone("second", 22050, 5.0);
    device.PlayOneShot(first, 0.5f);
    device.PlayOneShot(second, 1.0f);
    const auto a = OneShotChannelsWith(device.ChunkFor(first));
    const auto b = OneShotChannelsWith(device.ChunkFor(second));
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_NE(a[0], b[0]);
    EXPECT_EQ(Mix_Volume(a[0], -1), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(Mix_Volume(b[0], -1), MIX_MAX_VOLUME);

    // Once every channel is busy, the effect that started longest ago gives way.
    device.PlayOneShot(first, 0.5f);  // a second copy of `first`, now the newest
    std::vector<AudioClipHandle> more;
    for (int i = 0; i < SdlAudioDevice::kOneShotChannels - 1; ++i) {
        more.push_back(Tone("more" + std::to_string(i), 22050, 5.0));
        device.PlayOneShot(more.back(), 1.0f);
    }
    EXPECT_EQ(Mix_Playing(-1), SdlAudioDevice::kOneShotChannels);
    EXPECT_EQ(OneShotChannelsWith(device.ChunkFor(first)).size(), 1u);
    EXPECT_NE(OneShotChannelsWith(device.ChunkFor(first))[0], a[0]);
    EXPECT_TRUE(OneShotChannelsWith(device.ChunkFor(second)).empty());
    for (const auto& clip : more) EXPECT_EQ(OneShotChannelsWith(device.ChunkFor(clip)).size(), 1u) << clip->name();
}

TEST_F(SdlAudio, MusicKeepsItsOwnChannelThroughPauseResumeAndABusyMixer) {
    const int bgmSource = 0;
    auto bgm = Tone("bgm", 22050, 5.0);
    device.PlayMusic(&bgmSource, bgm, true, 0.25f);
    const int channel = device.MusicChannel(&bgmSource);
    ASSERT_GE(channel, SdlAudioDevice::kOneShotChannels);
    Mix_Chunk* music = device.ChunkFor(bgm);
    EXPECT_EQ(Mix_GetChunk(channel), music);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 4);

    device.PauseMusic(&bgmSource, true);
    EXPECT_EQ(Mix_Paused(channel), 1);
    auto effect = Tone("effect", 22050, 5.0);
    for (int i = 0; i < SdlAudioDevice::kOneShotChannels + 4; ++i) device.PlayOneShot(effect, 1.0f);
    EXPECT_EQ(device.MusicChannel(&bgmSource), channel);
    EXPECT_EQ(Mix_GetChunk(channel), music);
    EXPECT_EQ(Mix_Paused(channel), 1);

    device.PauseMusic(&bgmSource, false);
    EXPECT_EQ(device.MusicChannel(&bgmSource), channel);
    EXPECT_EQ(Mix_Paused(channel), 0);
    EXPECT_EQ(Mix_Playing(channel), 1);

    device.PauseMusic(&bgmSource, true);
    device.PlayMusic(&bgmSource, bgm, true, 0.25f);  // a restart is not paused
    EXPECT_EQ(device.MusicChannel(&bgmSource), channel);
    EXPECT_EQ(Mix_Paused(channel), 0);

    // A second source plays beside the first; a stopped source's channel goes to the next.
    const int otherSource = 0;
    device.PlayMusic(&otherSource, bgm, true, 1.0f);
    const int otherChannel = device.MusicChannel(&otherSource);
    EXPECT_GE(otherChannel, SdlAudioDevice::kOneShotChannels);
    EXPECT_NE(otherChannel, channel);
    device.PauseMusic(&bgmSource, true);
    device.StopMusic(&bgmSource);
    EXPECT_EQ(device.MusicChannel(&bgmSource), -1);
    EXPECT_EQ(Mix_Playing(channel), 0);
    EXPECT_EQ(Mix_Playing(otherChannel), 1);
    const int thirdSource = 0;
    device.PlayMusic(&thirdSource, bgm, false, 1.0f);
    EXPECT_EQ(device.MusicChannel(&thirdSource), channel);
    EXPECT_EQ(Mix_Paused(channel), 0);
}

TEST_F(SdlAudio, LoopingMusicGoesOnAfterItsEndWhileOtherMusicEnds) {
    const int looping = 0;
    const int once = 0;
    auto clip = Tone("short", 22050, 0.05);
    device.PlayMusic(&looping, clip, true, 1.0f);
    device.PlayMusic(&once, clip, false, 1.0f);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Mix_Playing(device.MusicChannel(&once)) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(Mix_Playing(device.MusicChannel(&once)), 0) << "the mixer did not advance within 5 s";
    EXPECT_EQ(Mix_Playing(device.MusicChannel(&looping)), 1);
}

TEST_F(SdlAudio, CloseStopsEverythingAndLaterCallsDoNothing) {
    const int source = 0;
    device.PlayMusic(&source, Tone("bgm", 22050, 5.0), true, 1.0f);
    device.PlayOneShot(Tone("effect", 22050, 5.0), 1.0f);
    device.Close();
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(device.MusicChannel(&source), -1);
    device.PlayMusic(&source, Tone("bgm", 22050, 5.0), true, 1.0f);
    device.PlayOneShot(Tone("effect", 22050, 5.0), 1.0f);
    EXPECT_EQ(device.ChunkFor(Tone("effect", 22050, 1.0)), nullptr);
    EXPECT_EQ(device.MusicChannel(&source), -1);

    std::string error;
    ASSERT_TRUE(device.Open(error)) << error;
    device.PlayOneShot(Tone("effect", 22050, 5.0), 1.0f);
    EXPECT_EQ(Mix_Playing(-1), 1);
}
