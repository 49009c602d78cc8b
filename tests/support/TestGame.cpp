/*
 * Runs the real main scene inside the test process and gives tests the means to drive it and read
 * what it did. A TestGame first wipes the process-wide engine and service state, lets the test
 * prepare that state, then attaches a TraceRecorder and loads the scene, and its destructor wipes
 * everything again. Control goes through the frame loop: taps are queued as input, frames are run,
 * and conditions are polled between frames. Since the state is shared by the whole process, one
 * game at a time can be alive, and settings must be written after the reset.
 */
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include "app/ScenePoints.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/AnimationController.h"
#include "engine/render/SpriteSheet.h"
#include "game/flow/GameController.h"
#include "game/play/InputManager.h"
#include "game/scenes/GameScenes.h"
#include "game/services/AdManager.h"
#include "game/services/GameServices.h"
#include "game/services/SaveManager.h"
#include "game/services/SoundManager.h"
#include "game/stage/StageDataMaster.h"
#include "game/stage/StageInfoMaster.h"
#include "game/stage/StagePieceLibrary.h"
#include "game/ui/LocalizationManager.h"
#include "sdk/analytics/AnalyticsService.h"

void ResetAllServices() {
    // A fresh process: the engine first (its scene's objects unregister from the services as
    // they go), with nothing of what was installed into it (log sinks, console threshold,
    // fonts, a fixed local clock, the screen), then the services. A test installs what it
    // uses after this (TestGame's `prepare`, or its own setup).
    EngineContext::Reset(EngineContext::Keep::Counters);
    GameServices::Reset();
    // What every test starts from.
    Resources::SetRoot(DEPTHRUN_RESOURCE_DIR);
    Random::Seed(1);
}

// Returns a closure rather than writing at once, because the store is reset before a TestGame
// calls its `prepare`. The arguments are captured by value, so the closure can outlive this call.
std::function<void()> SavedProgress(int level, int unlocked, bool help, bool help2) {
    return [=] {
        auto& s = SettingsStore::Instance();
        s.SetInt(SaveManager::KEY_CURRENT_LEVEL, level);
        s.SetInt(SaveManager::KEY_UNLOCKED_LEVEL, unlocked);
        s.SetInt(SaveManager::KEY_IS_SHOWED_HELP, help ? 1 : 0);
        s.SetInt(SaveManager::KEY_IS_SHOWED_HELP2, help2 ? 1 : 0);
    };
}

TraceRecorder::TraceRecorder() {
    // The writer holds `this`, so the recorder must stay at one address until its destructor
    // clears the writer.
    Trace::SetWriter([this](const char* ev, const Trace::Fields& fields) {
        nlohmann::ordered_json line = nlohmann::ordered_json::object();
        line["frame"] = Time::FrameCount();
        line["t"] = Time::Now();
        line["ev"] = ev;
        // Copied last, so an event field called "frame", "t" or "ev" would replace the value set
        // above.
        for (const auto& [k, v] : fields.items()) line[k] = v;
        events_.push_back(std::move(line));
    });
}

TraceRecorder::~TraceRecorder() { Trace::ClearWriter(); }

std::vector<nlohmann::ordered_json> TraceRecorder::Of(const std::string& ev) const {
    std::vector<nlohmann::ordered_json> out;
    for (const auto& e : events_) {
        if (e["ev"] == ev) out.push_back(e);
    }
    return out;
}

long long TraceRecorder::FrameOf(const std::string& ev, const std::string& field, const nlohmann::json& value) const {
    for (const auto& e : events_) {
        if (e["ev"] != ev) continue;
        // An empty `field` accepts the first event of that name, whatever `value` holds.
        if (field.empty() || (e.contains(field) && e[field] == nlohmann::ordered_json(value))) return e["frame"].get<long long>();
    }
    return -1;
}

TestGame::TestGame(int width, int height, std::function<void()> prepare, int fps)
    : backend_(fps, width, height), loop_(backend_) {
    ResetAllServices();
    // After the reset, which would undo it, and before the recorder exists, so what `prepare`
    // traces is not collected.
    if (prepare) prepare();
    trace_ = std::make_unique<TraceRecorder>();
    std::string unused;
    backend_.Init(unused);
    frameHooks_.Install(loop_, true);  // as the headless game does
    GameScenes::RegisterAll();
    SceneManager::Instance().LoadScene(GameScenes::MAIN_SCENE);
    loop_.RunFrame();
}

// The recorder goes last: the writer points into it, and tearing down the scene may still trace.
// The loop and backend are members, so they outlive both resets.
TestGame::~TestGame() {
    EngineContext::Reset();
    GameServices::Reset();
    trace_.reset();
}

void TestGame::Frames(int n) {
    for (int i = 0; i < n; ++i) loop_.RunFrame();
}

// Tests `done` before each frame and once more after the last, so a condition that already holds
// runs no frame.
bool TestGame::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        loop_.RunFrame();
    }
    return done();
}

bool TestGame::RunUntilPhase(int phase, int maxFrames) {
    return RunUntil([this, phase] { return gc().Phase() == phase; }, maxFrames);
}

void TestGame::Tap(float x, float y) {
    Input::QueueDown({x, y});
    Input::QueueUp({x, y});
    Frames(2);
}

bool TestGame::Click(const std::string& path) {
    const auto at = ScenePoints::CentreOf(path);
    if (!at) return false;
    // True from here on means that the tap was sent, not that the object reacted to it.
    Tap(at->x, at->y);
    return true;
}

void TestGame::WaitForPanel() {
    // A panel that is missing counts as finished. The result is dropped, so after 120 frames (2 s
    // at the default 60 fps) the caller goes on either way.
    RunUntil([] {
        GameObject* panel = SceneManager::Instance().ActiveScene()->Find("TransitionPanel");
        return !panel || !panel->activeInHierarchy();
    }, 120);
}

// Looks only at the first root of the active scene, so that root must carry the GameController.
GameController& TestGame::gc() const {
    Scene* scene = SceneManager::Instance().ActiveScene();
    return *GameController::Find(*scene->roots().front());
}

GameObject& SceneObject(const std::string& path) {
    GameObject* object = SceneManager::Instance().ActiveScene()->Find(path);
    EXPECT_NE(object, nullptr) << "no object " << path;
    return *object;
}

// A failed ASSERT leaves only this function, so the calling test carries on unless it checks for a
// fatal failure itself.
void IntoPlay(TestGame& game) {
    ASSERT_TRUE(game.RunUntilPhase(phase::STAGE_SELECT));
    game.WaitForPanel();
    game.Tap(100, 500);
    ASSERT_TRUE(game.RunUntilPhase(phase::PLAY, 5));
    game.Frames(2);
}
