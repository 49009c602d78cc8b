#pragma once
// No window and no audio device: every frame advances the clock by exactly 1/fps, as fast
// as the machine runs. The screen size is fixed at construction (or changed by a test).

#include "engine/platform/Backend.h"

class HeadlessBackend : public Backend {
public:
    HeadlessBackend(int fps, int width, int height);

    bool Init(std::string& error) override;
    void Shutdown() override {}
    double BeginFrame(BackendEvents& events) override;
    void Present(Scene*) override {}
    bool IsHeadless() const override { return true; }

    // Simulates a resize or rotation, seen from the next frame.
    void Resize(int width, int height);
    // Simulates the application going to the background (true) or returning, at the next frame.
    void QueueApplicationPause(bool paused) { pendingPause_ = paused; }

private:
    double frameSeconds_;
    int width_;
    int height_;
    std::optional<bool> pendingPause_;
};
