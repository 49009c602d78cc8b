/*
 * Steps the game without a window: BeginFrame hands over the queued pause and focus once, then
 * clears them, and returns the same fixed time step. A size from Resize reaches Screen at the next
 * BeginFrame, and a drawn Present makes a new device when its size no longer fits.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/Screenshot.h"

// An fps of zero or less counts as 60, which keeps the division valid.
HeadlessBackend::HeadlessBackend(int fps, int width, int height)
    : frameSeconds_(1.0 / (fps > 0 ? fps : 60)), width_(width), height_(height) {}

bool HeadlessBackend::Init(std::string&) {
    Screen::Set(width_, height_);
    return true;
}

double HeadlessBackend::BeginFrame(BackendEvents& events) {
    Screen::Set(width_, height_);
    events.appPaused = pendingPause_;
    pendingPause_.reset();
    events.focused = pendingFocus_;
    pendingFocus_.reset();
    return frameSeconds_;
}

void HeadlessBackend::Resize(int width, int height) {
    width_ = width;
    height_ = height;
}

void HeadlessBackend::Present(Scene* scene) {
    if (!drawEveryFrame_ && !Screenshot::IsRequested()) return;
    if (!device_ || device_->Width() != width_ || device_->Height() != height_) {
        device_ = factory_ ? factory_(width_, height_) : nullptr;
    }
    if (!device_) {
        if (Screenshot::IsRequested()) Log::Error("Screenshot: this run cannot draw offscreen.");
        Screenshot::Cancel();
        return;
    }
    SceneDrawer::DrawFrame(scene, *device_);
}
