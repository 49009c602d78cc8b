#pragma once
// Test helpers: a reset of every process-wide service, a trace recorder, and the real main
// scene run headless in-process, frame by frame, on the app's own frame hooks (GameFrameHooks).

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameFrameHooks.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/platform/FrameLoop.h"

class GameController;

// Back to a fresh process: clock, input, settings store (in memory), services, scenes,
// stage tables, resources (the game's own), trace writer, random seed 1, and nothing of what
// was installed into the engine (log sinks, fonts, a fixed local clock, the screen).
void ResetAllServices();

// A store as a returning player left it: level, unlocked level and the two help flags.
std::function<void()> SavedProgress(int level, int unlocked, bool help = true, bool help2 = true);

// Collects trace events while alive.
class TraceRecorder {
public:
    TraceRecorder();
    ~TraceRecorder();
    const std::vector<nlohmann::ordered_json>& Events() const { return events_; }
    // Events with this "ev", in order.
    std::vector<nlohmann::ordered_json> Of(const std::string& ev) const;
    // The frame of the first event matching ev and, if given, field == value; -1 if none.
    long long FrameOf(const std::string& ev, const std::string& field = "", const nlohmann::json& value = {}) const;
    void Clear() { events_.clear(); }

private:
    std::vector<nlohmann::ordered_json> events_;
};

class TestGame {
public:
    // Resets every service, then runs `prepare` (a settings store to start from, and what the
    // test installs: fonts, a fixed local clock, a log capture), loads the main scene and runs
    // its first frame. Its destructor leaves a fresh engine and fresh services behind.
    // `fps`: the headless frame rate.
    explicit TestGame(int width = 450, int height = 800, std::function<void()> prepare = {}, int fps = 60);
    ~TestGame();

    void Frames(int n);
    // Runs frames until `done` or `maxFrames`; returns whether `done` became true.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 6000);
    bool RunUntilPhase(int phase, int maxFrames = 6000);
    // A tap: pointer down in this frame, up in the next (two frames run).
    void Tap(float x, float y);
    // Taps the centre of the active UI object with that name or path; false when none.
    bool Click(const std::string& path);
    // Runs frames until the transition panel has finished its wipe (taps go through again).
    void WaitForPanel();

    GameController& gc() const;
    HeadlessBackend& backend() { return backend_; }
    FrameLoop& loop() { return loop_; }
    TraceRecorder& trace() { return *trace_; }

private:
    std::unique_ptr<TraceRecorder> trace_;
    GameFrameHooks frameHooks_;  // the app's own, on this loop
    HeadlessBackend backend_;
    FrameLoop loop_;
};

// The active scene's object at `path` (a name, or a path of names), and a component of it.
GameObject& SceneObject(const std::string& path);
template <class T>
T& SceneComponent(const std::string& path);

// From the first frame into play: stage select, its wipe, a tap on the open screen, then two
// frames of play.
void IntoPlay(TestGame& game);

template <class T>
T& SceneComponent(const std::string& path) {
    return *SceneObject(path).GetComponent<T>();
}
