#include "engine/backend/headless/HeadlessBackend.h"

#include "engine/platform/Screen.h"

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
    return frameSeconds_;
}

void HeadlessBackend::Resize(int width, int height) {
    width_ = width;
    height_ = height;
}
