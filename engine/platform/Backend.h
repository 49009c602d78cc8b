#pragma once
// The seam between the engine and the machine: a window with a renderer, or nothing at all.
// A backend pumps the machine's events into Input and Screen, tells the frame loop how much
// real time passed, and draws the scene. Nothing above it knows which backend runs.

#include <optional>
#include <string>

class Scene;

struct BackendEvents {
    bool quit = false;                // the user closed the window or the system asks to quit
    std::optional<bool> appPaused;    // the application went to the background (true) or came back
    std::optional<bool> focused;      // the window took (true) or lost the keyboard focus
};

class Backend {
public:
    virtual ~Backend() = default;
    // Opens what the backend needs; on failure returns false with a one-line reason.
    virtual bool Init(std::string& error) = 0;
    virtual void Shutdown() = 0;
    // Pumps events since the last call; returns the real seconds that passed.
    virtual double BeginFrame(BackendEvents& events) = 0;
    // Draws the scene (nothing when headless).
    virtual void Present(Scene* scene) = 0;
    virtual bool IsHeadless() const = 0;
};
