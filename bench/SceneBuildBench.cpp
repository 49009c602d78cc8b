// Start-up: the frame that builds the main scene from nothing (every cache of the engine and the
// game empty, as at a first start), and the frames from there to the first stage select.
//   build/release/bench/scene_build_bench

#include <benchmark/benchmark.h>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/SettingsStore.h"
#include "game/flow/GameController.h"
#include "game/scenes/GameScenes.h"
#include "game/services/GameServices.h"

namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 800;

// A fresh engine and game, the main scene requested and not yet built.
struct FreshStart {
    HeadlessBackend backend{60, kWidth, kHeight};
    FrameLoop loop{backend};

    FreshStart() {
        Resources::SetRoot(DEPTHRUN_RESOURCE_DIR);
        SettingsStore::Instance().SetInt("is_showed_help", 1);
        GameScenes::RegisterAll();
        SceneManager::Instance().LoadScene(GameScenes::MAIN_SCENE);
    }
    ~FreshStart() {
        EngineContext::Reset();
        GameServices::Reset();
    }
    int Phase() const {
        Scene* scene = SceneManager::Instance().ActiveScene();
        GameObject* gc = scene ? scene->Find("GameController") : nullptr;
        return gc ? gc->GetComponent<GameController>()->Phase() : -1;
    }
};

void BM_MainSceneFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto start = std::make_unique<FreshStart>();
        state.ResumeTiming();
        start->loop.RunFrame();
        state.PauseTiming();
        start.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainSceneFirstFrame)->Unit(benchmark::kMillisecond);

// From the main scene's first frame to the first frame of stage select, that one included.
void BM_UpToStageSelect(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto start = std::make_unique<FreshStart>();
        state.ResumeTiming();
        for (int i = 0; i < 60 && start->Phase() != phase::STAGE_SELECT; ++i) start->loop.RunFrame();
        state.PauseTiming();
        start.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UpToStageSelect)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
