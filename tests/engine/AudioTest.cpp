// Audio: sources driving the recording device, and the SDL2_mixer device on SDL's disk
// driver.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioMixer.h"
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

// The SDL device on SDL's disk driver: the real device path (SDL_mixer asking the game's
// mixer for samples on SDL's audio thread) into a file, as fast as the machine runs.
class SdlAudio : public ::testing::Test {
protected:
    SdlAudioDevice device;
    // One file per test: ctest runs tests side by side.
    std::string file = ::testing::TempDir() + "depthrun-sdl-audio-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw";

    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        if (SDL_Init(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << "SDL's disk audio driver cannot start: " << SDL_GetError();
    }
    void TearDown() override {
        device.Close();
        SDL_Quit();
        std::remove(file.c_str());
    }

    // The device's output so far, as 16-bit samples.
    std::vector<std::int16_t> Written() const {
        std::vector<std::int16_t> samples;
        if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
            std::int16_t buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, sizeof buffer[0], 4096, f)) > 0;) samples.insert(samples.end(), buffer, buffer + n);
            std::fclose(f);
        }
        return samples;
    }
};

}  // namespace

TEST_F(SdlAudio, TheDeviceOpensAtItsRateAndPlaysTheMixersOutput) {
    std::string error;
    ASSERT_TRUE(device.Open(error)) << error;
    EXPECT_EQ(device.SampleRate(), SdlAudioDevice::kFrequency);
    ASSERT_EQ(device.Channels(), 2);
    device.PlayOneShot(Tone("effect", device.SampleRate(), 5.0, 4000), 0.5f);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The device asks for samples from the moment it opens, so the effect starts somewhere
    // in the first buffers: wait for a second past that.
    while (Written().size() < 4 * 48000 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    device.Close();
    const std::vector<std::int16_t> out = Written();
    const auto start = static_cast<std::size_t>(
        std::find_if(out.begin(), out.end(), [](std::int16_t v) { return v != 0; }) - out.begin());
    ASSERT_GE(out.size(), start + 2 * 48000) << "the device did not ask for samples within 5 s";
    // Past the limiter's look-ahead: the clip at half volume, the same on both channels.
    const double level = 2000 * std::pow(10.0, AudioMixer::kMasterGainDb / 20.0);
    for (std::size_t i = start + 400; i < start + 2 * 48000; i += 997) EXPECT_NEAR(out[i], level, 1) << i - start;
    EXPECT_EQ(out[start + 400], out[start + 401]);
}

TEST_F(SdlAudio, CloseStopsEverythingAndLaterCallsDoNothing) {
    std::string error;
    ASSERT_TRUE(device.Open(error)) << error;
    ASSERT_TRUE(device.Open(error)) << "opening twice is a no-op";
    GameObject object{"Sound"};
    AudioSource& source = object.AddComponent<AudioSource>();
    AudioDevice::SetCurrent(&device);
    source.clip = Tone("bgm", 48000, 1.0);
    source.Play();
    device.Close();
    EXPECT_FALSE(device.IsOpen());
    source.Pause();
    source.Stop();
    device.PlayOneShot(Tone("effect", 48000, 1.0), 1.0f);
    AudioDevice::SetCurrent(nullptr);
    EXPECT_EQ(device.SampleRate(), SdlAudioDevice::kFrequency);
    EXPECT_EQ(device.Channels(), 0);
    // It opens again after a close.
    ASSERT_TRUE(device.Open(error)) << error;
}
