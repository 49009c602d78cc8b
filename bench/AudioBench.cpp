// What the game's sound costs: one 60 Hz frame's worth of the mix (the music synthesised as
// it plays, with effects over it), and loading every sound the game has at the device's
// rate, a frame's slice at a time. Run: build/release/bench/audio_bench.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Resources.h"

namespace {

constexpr int kRate = 48000;
constexpr std::size_t kFrameSamples = kRate / 60;

const char* const kSounds[] = {"se_001", "se_002", "se_003", "se_005", "se_006", "se_010", "se_011", "se_015",
                               "se_016", "se_020", "se_025", "se_030", "se_031", "se_035", "bgm_001"};

AudioClipHandle Load(const char* name) { return SoundBank::Load(std::string("Sounds/") + name); }

void BM_MixOneFrameOfMusic(benchmark::State& state) {
    Resources::SetRoot(DEPTHRUN_RESOURCE_DIR);
    AudioMixer mixer(kRate);
    const int source = 0;
    mixer.PlayMusic(&source, Load("bgm_001"), true, 0.5f);
    std::vector<std::int16_t> out(kFrameSamples * 2);
    for (auto _ : state) {
        mixer.Render(out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixOneFrameOfMusic)->Unit(benchmark::kMicrosecond);

// The music with a step every 12 frames and a landing, a jump and a clear's stingers now and then.
void BM_MixOneFrameOfPlay(benchmark::State& state) {
    Resources::SetRoot(DEPTHRUN_RESOURCE_DIR);
    AudioMixer mixer(kRate);
    const int source = 0;
    mixer.PlayMusic(&source, Load("bgm_001"), true, 0.5f);
    const AudioClipHandle step = Load("se_002"), land = Load("se_003"), jump = Load("se_005");
    const AudioClipHandle diamond = Load("se_015"), clear = Load("se_016"), cracker = Load("se_020");
    std::vector<std::int16_t> out(kFrameSamples * 2);
    long frame = 0;
    for (auto _ : state) {
        if (frame % 12 == 0) mixer.PlayOneShot(step, 0.2f);
        if (frame % 90 == 0) mixer.PlayOneShot(jump, 0.2f);
        if (frame % 90 == 40) mixer.PlayOneShot(land, 0.2f);
        if (frame % 600 == 0) {
            mixer.PlayOneShot(diamond, 1.0f);
            mixer.PlayOneShot(clear, 1.0f);
            mixer.PlayOneShot(cracker, 1.0f);
            mixer.PlayOneShot(cracker, 1.0f);
        }
        ++frame;
        mixer.Render(out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixOneFrameOfPlay)->Unit(benchmark::kMicrosecond);

// What a scene's load pays: reading every sound file (the effects render later, a slice a frame).
void BM_LoadEverySound(benchmark::State& state) {
    Resources::SetRoot(DEPTHRUN_RESOURCE_DIR);
    for (auto _ : state) {
        SoundBank::Clear();
        for (const char* name : kSounds) benchmark::DoNotOptimize(Load(name).get());
    }
    SoundBank::Clear();
}
BENCHMARK(BM_LoadEverySound)->Unit(benchmark::kMillisecond);

// Rendering every effect's every take, all the slices together.
void BM_RenderEveryEffect(benchmark::State& state) {
    Resources::SetRoot(DEPTHRUN_RESOURCE_DIR);
    for (auto _ : state) {
        state.PauseTiming();
        SoundBank::Clear();
        for (const char* name : kSounds) Load(name);
        state.ResumeTiming();
        while (!SoundBank::RenderSome(SIZE_MAX)) {
        }
    }
    SoundBank::Clear();
}
BENCHMARK(BM_RenderEveryEffect)->Unit(benchmark::kMillisecond);

// One frame's slice of that.
void BM_RenderOneFramesSlice(benchmark::State& state) {
    Resources::SetRoot(DEPTHRUN_RESOURCE_DIR);
    SoundBank::Clear();
    for (auto _ : state) {
        if (SoundBank::RenderSome(SoundBank::kSamplesPerFrame)) {
            state.PauseTiming();
            SoundBank::Clear();
            for (const char* name : kSounds) Load(name);
            state.ResumeTiming();
        }
    }
    SoundBank::Clear();
}
BENCHMARK(BM_RenderOneFramesSlice)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
