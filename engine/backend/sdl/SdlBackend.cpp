/*
 * Runs the game in an SDL window. Init opens the window, then the renderer, the drawing device and
 * the frame pacer, each built on the one before, and Shutdown takes them down in reverse. In a
 * frame, BeginFrame drains SDL's events into BackendEvents, the key source and the Input queue and
 * measures the time passed; Present then draws and paces. Pointer positions are scaled by the size
 * held in Screen, so that size is refreshed whenever the window's output may have changed.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cmath>
#include <vector>
#include <string>

#include "engine/backend/sdl/SdlRenderDevice.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Keys.h"
#include "engine/platform/Screen.h"
#include "engine/render/SceneDrawer.h"

namespace {

// The period is in seconds: 0.0167 is logged as 60 Hz.
void LogPacing(const FramePacer& pacer) {
    Log::Info("No vsync: frames are paced at " + std::to_string(std::lround(1.0 / pacer.Period())) + " Hz.");
}

// The page's WebGL context as the renderer needs it and no more: no depth or stencil buffer
// (it draws 2D quads in order), OpenGL ES 2 from the start so that SDL's renderer does not
// make the window again, and no WebGL extension switched on up front (emscripten would ask
// for every one the browser has; the renderer uses none).
void AskForALeanContext() {
#ifdef __EMSCRIPTEN__
    // SDL reads these attributes when it creates the window and its context, so Init calls this
    // before OpenWindow.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    EM_ASM({ EGL.contextAttributes.enableExtensionsByDefault = false; });
#endif
}

constexpr Uint32 kWindowGl =
#ifdef __EMSCRIPTEN__
    SDL_WINDOW_OPENGL;
#else
    0u;
#endif

}  // namespace

// After an earlier Shutdown the window and renderer pointers are null, so this second call skips
// destroying them.
SdlBackend::~SdlBackend() { Shutdown(); }

bool SdlBackend::Init(std::string& error) {
    // Textures are scaled by nearest pixel, without smoothing.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches come as fingers only
    // Nor does the mouse come as a finger, so one click is not queued twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display could be opened (") + SDL_GetError() + ")";
        return false;
    }
    AskForALeanContext();
    if (!OpenWindow(error)) return false;
    // An accelerated renderer with vsync is tried first, and the software one is the fallback.
    // Either way the frame pacing below goes by what the renderer reports, not by what was asked
    // for.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = std::string("no renderer for the window (") + SDL_GetError() + ")";
        return false;
    }
    device_ = std::make_unique<SdlRenderDevice>(renderer_);
#ifndef __EMSCRIPTEN__
    // Game controllers are a plus: without them the game plays on with the keys and the pointer.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) SDL_ClearError();
#endif
    SDL_RendererInfo info{};
    const bool vsync = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    pacer_ = std::make_unique<FramePacer>(DisplayRefresh(), vsync);
    if (pacer_->Limiting()) LogPacing(*pacer_);
    // The clock starts after the slow part of the start-up, so the first frame's time does not
    // include opening the window and renderer.
    lastCounter_ = SDL_GetPerformanceCounter();
    RefreshScreenSize();
    return true;
}

namespace {

// The display areas a window may cover, without taskbars and the like. A display whose bounds
// cannot be read or are empty is left out, so the list can be empty.
std::vector<PlacementRect> UsableDisplays() {
    std::vector<PlacementRect> out;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

}  // namespace

bool SdlBackend::OpenWindow(std::string& error) {
    WindowPlacement wanted;
    wanted.width = width_;
    wanted.height = height_;
    // A saved placement replaces the constructor's size altogether. A placement without an x or y
    // is centred on that axis.
    if (saved_) wanted = *saved_;
    placement_ = wanted.FittedTo(UsableDisplays());
    const int x = placement_.x ? *placement_.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = placement_.y ? *placement_.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    // High-DPI screens draw at their pixel size: the renderer's output is in pixels, the
    // window's size in points (WindowToScreen scales between them).
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | kWindowGl |
                         (placement_.fullscreen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u);
    window_ = SDL_CreateWindow("Depth Run", x, y, placement_.width, placement_.height, flags);
    if (!window_) {
        error = std::string("the window could not be opened (") + SDL_GetError() + ")";
        return false;
    }
    return true;
}

void SdlBackend::NoteWindowed() { placement_ = Placement(); }

// Starts from the last noted placement and overwrites only what the window can tell now. A
// 1280x720 window at (100, 80) that goes fullscreen on a 1920x1080 display still reports 1280x720
// at (100, 80), with only the fullscreen flag changed. The desktop kind of fullscreen contains the
// SDL_WINDOW_FULLSCREEN bit, so this test finds both kinds.
WindowPlacement SdlBackend::Placement() const {
    WindowPlacement p = placement_;
    if (!window_) return p;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    p.fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) != 0) return p;  // as it was before
    int x = 0;
    int y = 0;
    SDL_GetWindowSize(window_, &p.width, &p.height);
    SDL_GetWindowPosition(window_, &x, &y);
    p.x = x;
    p.y = y;
    return p;
}

// The order matters: the placement is noted while the window can still be asked, the controllers
// are closed before their subsystem stops, and the device goes before the renderer it draws with.
// The window pointer is tested again after the window is destroyed, so it is cleared last.
void SdlBackend::Shutdown() {
    NoteWindowed();
    keys_.CloseAll();
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    device_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    window_ = nullptr;
}

// Returns 0 when the rate is unknown, either because a query fails or because SDL itself reports 0
// for the display.
double SdlBackend::DisplayRefresh() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0.0;
    return mode.refresh_rate;
}

// The pacer can begin limiting after Init, so its state is compared before and after the call and
// the change is logged once. The sleep is cut to whole milliseconds: 0.0094 s becomes 9 ms, so the
// rounding never lengthens the wait.
void SdlBackend::PaceFrame() {
#ifndef __EMSCRIPTEN__  // the page's animation frames pace the browser build
    const bool wasLimiting = pacer_->Limiting();
    const double now = static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
    const double sleep = pacer_->AfterPresent(now);
    if (!wasLimiting && pacer_->Limiting()) LogPacing(*pacer_);
    if (sleep > 0.0) SDL_Delay(static_cast<Uint32>(sleep * 1000.0));
#endif
}

void SdlBackend::RefreshScreenSize() {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    Screen::Set(w, h);
}

// Scales points to pixels, then flips y. In an 800x600 window with 1600x1200 pixels, a click at
// (100, 50) becomes (200, 1100). A window size of zero gives a scale of 1 instead of a division by
// zero.
Vec2 SdlBackend::WindowToScreen(float x, float y) const {
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float sx = ww > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(Screen::Height()) / static_cast<float>(wh) : 1.0f;
    return {x * sx, static_cast<float>(Screen::Height()) - y * sy};
}

double SdlBackend::BeginFrame(BackendEvents& events) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event, events);
    // Read once per frame, so the time returned runs from one BeginFrame to the next and includes
    // drawing and any sleep in Present.
    const unsigned long long now = SDL_GetPerformanceCounter();
    const double seconds = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    return seconds;
}

// Events are applied in the order they came, so the last one of a kind wins: focus lost and
// regained within one frame ends as focused.
void SdlBackend::HandleEvent(const SDL_Event& event, BackendEvents& events) {
    switch (event.type) {
        case SDL_QUIT: events.quit = true; break;
        case SDL_APP_WILLENTERBACKGROUND: events.appPaused = true; break;
        case SDL_APP_DIDENTERFOREGROUND: events.appPaused = false; break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshScreenSize();
            // Noting each move and resize keeps a recent windowed place at hand for when the
            // window is fullscreen or minimised. NoteWindowed itself skips the size and position
            // in those states, so the size change caused by going fullscreen does not overwrite
            // them.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_MOVED) NoteWindowed();
            if (event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
                pacer_->SetRefresh(DisplayRefresh());
                RefreshScreenSize();  // another display may have another pixel density
            }
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) events.appPaused = true;
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) events.appPaused = false;
#ifndef __EMSCRIPTEN__
            // A desktop window without the focus stands still, as desktop games do; a page
            // stands still only when it is hidden (the browser moves the focus often: the
            // address bar, another window beside it).
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) events.focused = false;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) events.focused = true;
#else
            // A browser tab out of sight is the phone's app in the background.
            if (event.window.event == SDL_WINDOWEVENT_HIDDEN) events.appPaused = true;
            if (event.window.event == SDL_WINDOWEVENT_SHOWN) events.appPaused = false;
#endif
            break;
        default:
            // The key source sees the event first; only what it does not take can be a pointer
            // event.
            if (!keys_.Handle(event)) HandlePointer(event);
            break;
    }
}

void SdlBackend::HandlePointer(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) return;
            mouseHeld_ = true;
            Input::QueueDown(WindowToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_MOUSEMOTION:
            // Moves count only while the left button is held, so plain hovering queues nothing.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) return;
            Input::QueueMove(WindowToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) return;
            mouseHeld_ = false;
            Input::QueueUp(WindowToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_FINGERDOWN:
            // Further fingers are ignored until the first one lifts. If finger 3 is down and
            // finger 4 follows, lifting 3 sets this to -1; finger 4 must then be pressed again to
            // steer.
            if (activeFinger_ >= 0) return;  // only the first finger steers
            activeFinger_ = static_cast<long long>(event.tfinger.fingerId);
            // SDL gives finger positions as fractions of the window from its top left, so no point
            // scaling is needed: (0.25, 0.25) on a 1600x1200 screen is (400, 900).
            Input::QueueDown({event.tfinger.x * Screen::Width(), (1.0f - event.tfinger.y) * Screen::Height()});
            break;
        case SDL_FINGERMOTION:
            if (static_cast<long long>(event.tfinger.fingerId) != activeFinger_) return;
            Input::QueueMove({event.tfinger.x * Screen::Width(), (1.0f - event.tfinger.y) * Screen::Height()});
            break;
        case SDL_FINGERUP:
            if (static_cast<long long>(event.tfinger.fingerId) != activeFinger_) return;
            activeFinger_ = -1;
            Input::QueueUp({event.tfinger.x * Screen::Width(), (1.0f - event.tfinger.y) * Screen::Height()});
            break;
        default: break;
    }
}

void SdlBackend::ToggleFullscreenOnKey() {
#ifndef __EMSCRIPTEN__
    const bool alt = Keys::Get(Key::LeftAlt) || Keys::Get(Key::RightAlt);
    if (!Keys::GetDown(Key::F11) && !(alt && Keys::GetDown(Key::Return))) return;
    // The desktop fullscreen value has more than one bit, and a match on any of them counts as
    // fullscreen.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    // This must come before the switch, since Placement no longer reads the size and position once
    // the window is fullscreen.
    if (!full) NoteWindowed();  // the windowed place is what is remembered
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Refreshed at once so that the frame drawn next uses the new size, without waiting for the
    // size event in the next BeginFrame.
    RefreshScreenSize();
#endif
}

void SdlBackend::Present(Scene* scene) {
    ToggleFullscreenOnKey();
    SceneDrawer::DrawFrame(scene, *device_);
    PaceFrame();
}
