#pragma once
// The windowed backend: a resizable window drawn through SDL_Renderer at its pixel size, the
// mouse's left button and the first finger as the one pointer, the keyboard and game
// controllers as keys (F11 or Alt+Enter toggle fullscreen on the desktop), the application's
// background and foreground events and the window's focus. Frames are paced at the display's
// rate: by vsync where the renderer has it, else by sleeping (FramePacer), never by spinning.

#include <memory>
#include <optional>

#include "engine/backend/sdl/SdlKeySource.h"
#include "engine/core/Math.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/WindowPlacement.h"
#include "engine/platform/Backend.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;
class SdlRenderDevice;

class SdlBackend : public Backend {
public:
    SdlBackend(int width, int height) : width_(width), height_(height) {}
    // Opens the window where the player left it (fitted to the displays), not centred.
    void SetPlacement(const WindowPlacement& placement) { saved_ = placement; }
    // The window's size and place as a window (kept from before a fullscreen) and whether it
    // is fullscreen; what Init opened with while there is no window.
    WindowPlacement Placement() const;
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
    bool OpenWindow(std::string& error);
    // Keeps the windowed size and place (not those of a fullscreen or minimised window).
    void NoteWindowed();
    double DisplayRefresh() const;
    // After a present: sleeps until the next frame's turn where vsync does not pace frames.
    void PaceFrame();
    // Window coordinates (points, y down) to screen pixels (y up).
    Vec2 WindowToScreen(float x, float y) const;

    int width_;
    int height_;
    std::optional<WindowPlacement> saved_;
    WindowPlacement placement_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderDevice> device_;
    std::unique_ptr<FramePacer> pacer_;
    unsigned long long lastCounter_ = 0;
    long long activeFinger_ = -1;
    bool mouseHeld_ = false;
    SdlKeySource keys_;
};
