#pragma once
// No window and no audio device: every frame advances the clock by exactly 1/fps, as fast
// as the machine runs. The screen size is fixed at construction (or changed by a test).
// Frames are drawn offscreen only when a screenshot is requested or drawing is switched on,
// through a device made by the factory it is given (none: nothing is ever drawn).

#include <functional>
#include <memory>

#include "engine/platform/Backend.h"
#include "engine/render/RenderDevice.h"

class HeadlessBackend : public Backend {
public:
    HeadlessBackend(int fps, int width, int height);

    bool Init(std::string& error) override;
    void Shutdown() override {}
    double BeginFrame(BackendEvents& events) override;
    void Present(Scene* scene) override;
    bool IsHeadless() const override { return true; }

    using DeviceFactory = std::function<std::unique_ptr<RenderDevice>(int width, int height)>;
    void SetDeviceFactory(DeviceFactory factory) { factory_ = std::move(factory); }
    // Draws every frame (benchmarks), not only those with a screenshot.
    void DrawEveryFrame(bool on) { drawEveryFrame_ = on; }
    // The offscreen device of the last drawn frame, or nullptr.
    RenderDevice* device() const { return device_.get(); }

    // Simulates a resize or rotation, seen from the next frame.
    void Resize(int width, int height);
    // Simulates the application going to the background (true) or returning, at the next frame.
    void QueueApplicationPause(bool paused) { pendingPause_ = paused; }
    // Simulates the window losing (false) or taking the focus, at the next frame.
    void QueueFocus(bool focused) { pendingFocus_ = focused; }

private:
    double frameSeconds_;
    int width_;
    int height_;
    std::optional<bool> pendingPause_;
    std::optional<bool> pendingFocus_;
    DeviceFactory factory_;
    std::unique_ptr<RenderDevice> device_;
    bool drawEveryFrame_ = false;
};
