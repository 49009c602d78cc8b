#pragma once
// The windowed backend: a resizable window drawn through SDL_Renderer with vsync, the mouse's
// left button and the first finger as the one pointer, the keyboard and game controllers as
// keys (F11 or Alt+Enter toggle fullscreen on the desktop), and the application's background
// and foreground events.

#include <memory>

#include "engine/backend/sdl/SdlKeySource.h"
#include "engine/core/Math.h"
#include "engine/platform/Backend.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;
class SdlRenderDevice;

class SdlBackend : public Backend {
public:
    SdlBackend(int width, int height) : width_(width), height_(height) {}
    ~SdlBackend() override;

    bool Init(std::string& error) override;
    void Shutdown() override;
    double BeginFrame(BackendEvents& events) override;
    void Present(Scene* scene) override;
    bool IsHeadless() const override { return false; }

private:
    void HandleEvent(const SDL_Event& event, BackendEvents& events);
    void HandlePointer(const SDL_Event& event);
    void RefreshScreenSize();
    // F11, or Enter with Alt held, pressed this frame: the window goes fullscreen or back.
    void ToggleFullscreenOnKey();
    // Window coordinates (points, y down) to screen pixels (y up).
    Vec2 WindowToScreen(float x, float y) const;

    int width_;
    int height_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderDevice> device_;
    unsigned long long lastCounter_ = 0;
    long long activeFinger_ = -1;
    bool mouseHeld_ = false;
    SdlKeySource keys_;
};
