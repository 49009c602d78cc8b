#include "engine/platform/FrameLoop.h"

#include "engine/audio/SoundBank.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/WorkAhead.h"
#include "engine/input/Input.h"
#include "engine/input/Keys.h"
#include "engine/platform/SettingsStore.h"

namespace {
constexpr double kStepTolerance = 1e-6;
constexpr int kMaxStepsPerFrame = 20;
}  // namespace

void FrameLoop::RequestQuit(const std::string& reason) {
    if (quitRequested_) return;
    quitRequested_ = true;
    quitReason_ = reason;
}

void FrameLoop::InjectFocus(bool focused) {
    if (Scene* scene = SceneManager::Instance().ActiveScene()) scene->BroadcastApplicationFocus(focused);
}

bool FrameLoop::RunFrame() {
    const auto frameStart = std::chrono::steady_clock::now();
    SceneManager& scenes = SceneManager::Instance();
    if (scenes.ApplyPendingLoad()) fixedAccumulator_ = 0.0;
    Scene* scene = scenes.ActiveScene();

    BackendEvents events;
    const double real = backend_.BeginFrame(events);
    if (events.quit) RequestQuit("quit");
    if (events.appPaused) {
        if (scene) scene->BroadcastApplicationPause(*events.appPaused);
        // Not left to the frame's end: a backgrounded app may be ended, or a hidden page's frames stopped, first.
        if (*events.appPaused) SettingsStore::Instance().Save();
    }
    if (events.focused) InjectFocus(*events.focused);
    Time::BeginFrame(real);
    for (const Hook& hook : frameStartHooks_) hook();
    Input::BeginFrame();
    Keys::BeginFrame();

    if (scene) RunFixedSteps();
    for (const Hook& hook : beforeUpdateHooks_) hook();
    if (scene) {
        scene->RunBeforeUpdate();  // the UI captures the pointer for this frame
        scene->RunStartAndUpdate();
        scene->RunRoutines();
        scene->FlushDestroys();
    }
    backend_.Present(scene);
    const bool timed = workAhead_.startBefore > 0.0;
    if (!timed) SoundBank::RenderSome(SoundBank::kSamplesPerFrame);
    saveClock_ += Time::UnscaledDelta();
    if (SavesNow(timed, frameStart)) SettingsStore::Instance().AutoSave(saveClock_);  // every change's save
    if (timed) {
        RunTimedWorkAhead(scene, frameStart);
    } else if (WorkAhead* ahead = scene ? scene->FindSystem<WorkAhead>() : nullptr) {
        ahead->Run(nullptr);
    }
    return !quitRequested_;
}

// Timed, a changed store waits for a frame with room left at its end, a few frames at most.
bool FrameLoop::SavesNow(bool timed, std::chrono::steady_clock::time_point frameStart) {
    const bool late = timed && SettingsStore::Instance().HasUnsavedChanges() &&
                      std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count() >=
                          workAhead_.startBefore;
    if (late && saveWaitedFrames_ < kMaxSaveWaitFrames) {
        ++saveWaitedFrames_;
        return false;
    }
    saveWaitedFrames_ = 0;
    return true;
}

// The scene's work ahead in the frame's room, then the sounds still to render: a slice in any
// case, so that they get there on a slow device, more while the frame is young.
void FrameLoop::RunTimedWorkAhead(Scene* scene, std::chrono::steady_clock::time_point frameStart) const {
    const WorkAhead::Budget budget{
        [frameStart] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count(); },
        workAhead_.startBefore, workAhead_.endBefore, workAhead_.waitedEndBefore};
    if (WorkAhead* ahead = scene ? scene->FindSystem<WorkAhead>() : nullptr) ahead->Run(&budget);
    constexpr std::size_t kSoundSlice = SoundBank::kSamplesPerFrame / 4;
    for (int slice = 0; slice < 8 && !SoundBank::RenderSome(kSoundSlice); ++slice) {
        if (budget.elapsed() >= budget.startBefore) break;
    }
}

void FrameLoop::RunFixedSteps() {
    Scene* scene = SceneManager::Instance().ActiveScene();
    fixedAccumulator_ += Time::Delta();
    int steps = 0;
    while (fixedAccumulator_ + kStepTolerance >= Time::kFixedDelta && steps < kMaxStepsPerFrame) {
        fixedAccumulator_ -= Time::kFixedDelta;
        scene->RunFixedUpdate();
        scene->StepSystems(Time::kFixedDelta);
        ++steps;
    }
    if (steps == kMaxStepsPerFrame) fixedAccumulator_ = 0.0;
    Time::EndFixedSteps(fixedAccumulator_);
}
