// One frame of the main scene (every level's stage pieces in it) during play: update only, update
// plus drawing offscreen, and a bare loop that only clears and presents the same renderer.
//   build/release/bench/frame_bench

#include <benchmark/benchmark.h>

#include "app/AutoPlayer.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/platform/SettingsStore.h"
#include "engine/backend/sdl/SdlRenderDevice.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scenes/GameScenes.h"
#include "game/services/GameServices.h"
#include "game/ui/TransitionPanelBehaviour.h"

namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 800;

// The main scene, with every level's stage pieces, played by the bot: frames are timed
// while the character runs and falls through the depths.
struct BenchGame {
    HeadlessBackend backend{60, kWidth, kHeight};
    FrameLoop loop{backend};
    AutoPlayer bot;
    std::unique_ptr<SdlRenderDevice> device;

    BenchGame() {
        Resources::SetRoot(DEPTHRUN_RESOURCE_DIR);
        SettingsStore::Instance().SetInt("is_showed_help", 1);
        SettingsStore::Instance().SetInt("is_showed_help2", 1);
        GameScenes::RegisterAll();
        SceneManager::Instance().LoadScene(GameScenes::MAIN_SCENE);
        loop.AddFrameStartHook([this] { bot.Step(); });
        std::string error;
        device = SdlRenderDevice::CreateOffscreen(kWidth, kHeight, error);
        for (int i = 0; i < 120; ++i) loop.RunFrame();  // into the first play
    }
    ~BenchGame() {
        EngineContext::Reset();
        GameServices::Reset();
    }
};

void BM_FrameUpdateOnly(benchmark::State& state) {
    BenchGame game;
    for (auto _ : state) game.loop.RunFrame();
}
BENCHMARK(BM_FrameUpdateOnly)->Unit(benchmark::kMicrosecond);

void BM_FrameUpdateAndDraw(benchmark::State& state) {
    BenchGame game;
    for (auto _ : state) {
        game.loop.RunFrame();
        SceneDrawer::DrawFrame(SceneManager::Instance().ActiveScene(), *game.device);
    }
}
BENCHMARK(BM_FrameUpdateAndDraw)->Unit(benchmark::kMicrosecond);

// One frame while the transition panel runs a wipe: 721 delayed actions, started over again
// whenever a wipe ends, so that every timed frame is inside one.
void BM_FrameDuringWipe(benchmark::State& state) {
    BenchGame game;
    Scene* scene = SceneManager::Instance().ActiveScene();
    auto* panel = scene->Find("TransitionPanel")->GetComponent<TransitionPanelBehaviour>();
    for (auto _ : state) {
        if (panel->State() == TransitionPanelBehaviour::IDEL) {
            state.PauseTiming();
            panel->gameObject().SetActive(true);
            panel->Show();
            state.ResumeTiming();
        }
        game.loop.RunFrame();
    }
}
BENCHMARK(BM_FrameDuringWipe)->Unit(benchmark::kMicrosecond);

void BM_BareClearAndPresent(benchmark::State& state) {
    std::string error;
    auto device = SdlRenderDevice::CreateOffscreen(kWidth, kHeight, error);
    for (auto _ : state) {
        device->BeginFrame(Color(0, 0, 0, 1));
        device->EndFrame();
    }
}
BENCHMARK(BM_BareClearAndPresent)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
