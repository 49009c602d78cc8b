// One frame of the main scene with every level's stage pieces in it: update only, update
// plus drawing offscreen, and a bare loop that only clears and presents the same renderer.
//   build/release/bench/frame_bench

#include <benchmark/benchmark.h>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlRenderDevice.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scenes/GameScenes.h"

namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 800;

// Stage pieces on the start-point grid: 20 columns, five rows, each piece a field of
// 18 x 30 blocks of which about half are solid, plus back decorations.
void AddStagePieces(Scene& scene) {
    GameObject& stage = scene.CreateObject("Stage");
    const float rows[] = {-25, -89, -185, -305, -425};
    for (int column = 0; column < 20; ++column) {
        for (float rowY : rows) {
            for (int y = 0; y < 30; ++y) {
                for (int x = -9; x < 9; ++x) {
                    if ((x * 7 + y * 3 + column) % 2 != 0) continue;
                    GameObject& block = scene.CreateObject("Block", &stage);
                    block.transform().localPosition({18.0f + 27.0f * column + x + 0.5f, rowY - y - 0.5f, 30});
                    auto& sprite = block.AddComponent<SpriteRenderer>();
                    sprite.color = Color::Hex(0x406080);
                    sprite.isStatic = true;
                }
            }
        }
    }
    GameObject& camera = scene.CreateObject("BenchCamera");
    camera.transform().localPosition({18, -84, -100});
    camera.AddComponent<Camera>().orthographicSize = 17.7f;
}

struct BenchGame {
    HeadlessBackend backend{60, kWidth, kHeight};
    FrameLoop loop{backend};
    std::unique_ptr<SdlRenderDevice> device;

    BenchGame() {
        Resources::SetRoot(DEPTHRUN_RESOURCE_DIR);
        GameScenes::RegisterAll();
        SceneManager::Instance().Register("BenchScene", [](Scene& scene) {
            GameScenes::BuildMainScene(scene);
            AddStagePieces(scene);
        });
        SceneManager::Instance().LoadScene("BenchScene");
        std::string error;
        device = SdlRenderDevice::CreateOffscreen(kWidth, kHeight, error);
        for (int i = 0; i < 10; ++i) loop.RunFrame();
    }
    ~BenchGame() { SceneManager::Instance().Reset(); }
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
