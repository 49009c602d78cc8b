#pragma once
// The frame loop: the one place that reads real time and drives a frame in this order:
//  0. a pending scene load is applied (frame boundary);
//  1. the backend's events; time: real elapsed time, capped at 1/3 s, times the time scale;
//     frame-start hooks (scripts); pointer events become this frame's input state;
//  2. fixed steps of 0.02 s of game time as many as have accumulated (none at time scale 0):
//     FixedUpdate of every active behaviour, then the scene systems (physics and its
//     trigger callbacks); what is left over, as a fraction of a step, is Time::FixedAlpha(),
//     how far drawing goes between the last two steps;
//  3. before-update hooks (main-thread dispatchers), then the scene systems' BeforeUpdate
//     (the UI hit-tests the pointer once and captures it for the frame), then Start of
//     behaviours that have not started, then Update, by execution order, then creation order;
//  4. routines whose wait has passed, in the order they were started;
//  5. deferred destroys, then drawing, then (untimed) a slice of the loaded sounds still to
//     render;
//  6. the store's save when the frame changed it, then the scene's work ahead
//     (WorkAhead): untimed, or timed by the frame's room (TimeWorkAhead), with the sounds'
//     slices after it. Timed, a frame that has used up the work ahead's room by then leaves
//     the save to the next frame with room (eight frames later at the latest).
// When the application goes to the background, every behaviour hears OnApplicationPause and
// the settings store is saved; when the window loses or takes the focus, OnApplicationFocus.
// Which saves there are, and why each: docs/engine.md, "When the store is saved".

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Backend.h"

class FrameLoop {
public:
    using Hook = std::function<void()>;

    explicit FrameLoop(Backend& backend) : backend_(backend) {}

    void AddFrameStartHook(Hook hook) { frameStartHooks_.push_back(std::move(hook)); }
    void AddBeforeUpdateHook(Hook hook) { beforeUpdateHooks_.push_back(std::move(hook)); }

    // Runs one frame; false once a quit has been requested (the frame still completes).
    bool RunFrame();
    // Ends the loop after the current frame; the first reason given is kept.
    void RequestQuit(const std::string& reason);
    // Every behaviour of the active scene hears OnApplicationFocus at once (the backend's
    // focus events, and scripts that stand for them).
    void InjectFocus(bool focused);
    bool QuitRequested() const { return quitRequested_; }
    const std::string& QuitReason() const { return quitReason_; }
    // Times the work ahead (WorkAhead::Budget): no step starts later than `startBefore` seconds
    // into the frame, nor one whose source's last step would end after `endBefore` (or, after
    // frames without a step, `waitedEndBefore`). Untimed by default: one step of every source
    // a frame, as a headless run needs to repeat exactly.
    void TimeWorkAhead(double startBefore, double endBefore, double waitedEndBefore) {
        workAhead_ = {startBefore, endBefore, waitedEndBefore};
    }
    // Timed, a frame already past the work ahead's start at its end leaves a changed store's
    // save to the next one, at most this many frames in a row (an eighth of a second at 60 Hz).
    static constexpr int kMaxSaveWaitFrames = 8;

private:
    void RunFixedSteps();
    void RunTimedWorkAhead(Scene* scene, std::chrono::steady_clock::time_point frameStart) const;
    bool SavesNow(bool timed, std::chrono::steady_clock::time_point frameStart);

    Backend& backend_;
    std::vector<Hook> frameStartHooks_;
    std::vector<Hook> beforeUpdateHooks_;
    double fixedAccumulator_ = 0.0;
    struct {
        double startBefore = 0.0;
        double endBefore = 0.0;
        double waitedEndBefore = 0.0;
    } workAhead_;
    double saveClock_ = 0.0;  // unscaled seconds of the frames run, the retry clock of saves
    int saveWaitedFrames_ = 0;
    bool quitRequested_ = false;
    std::string quitReason_;
};
