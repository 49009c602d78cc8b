#pragma once
// Routes the primary pointer to the UI of a scene, once per frame after every Update
// (SceneSystem::FrameUpdate): a press over a button starts pressing it, holding shows its
// pressed look while the pointer stays over it, and a release over the same button clicks
// it, in the frame of the release. What the pointer is over is the topmost raycast-target
// graphic of the scene's active canvases (the last drawn wins), and the button it belongs to
// is the nearest one on that graphic's object or above it.
//
// The frame's capture: once a frame, before any Start or Update (BeforeUpdate), it hit-tests
// the pointer and keeps whether the UI has it: a touch is present (down, held or just
// released) and the pointer is over an active raycast-target graphic. Input::IsPointerOverUi
// answers that flag for the active scene (finger id 0) all frame long, like Dear ImGui's
// WantCaptureMouse: gameplay reads it and leaves a captured pointer to the UI. The answer is
// installed when a scene first gets its UiInput (when its first canvas is attached).

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"

class Button;
class Canvas;
class Graphic;

class UiInput : public SceneSystem {
public:
    explicit UiInput(Scene& scene);

    void BeforeUpdate() override;
    void FrameUpdate() override;

    // Canvases register themselves while they are in the scene.
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);

    // The topmost raycast-target graphic under a screen point (pixels), or nullptr.
    Graphic* Raycast(Vec2 screenPx) const;
    // The button that the graphic belongs to, or nullptr.
    static Button* ButtonOf(const Graphic* graphic);
    // The frame's capture: finger id 0 and the UI had the pointer when the frame began.
    bool IsPointerOverUi(int fingerId) const;
    bool capturedByUi() const { return capturedByUi_; }
    // The button that the held pointer went down on, or nullptr.
    Button* pressedButton() const { return pressed_; }
    // The button is going away: a press on it ends without a click.
    void Forget(const Button& button);

    // Makes Input::IsPointerOverUi ask the active scene's UiInput.
    static void InstallPointerOverUiTest();

private:
    void Press(Vec2 screenPx);
    void Release(Vec2 screenPx);
    std::vector<Canvas*> CanvasesTopFirst() const;

    std::vector<Canvas*> canvases_;  // in the order they were added
    Button* pressed_ = nullptr;
    bool capturedByUi_ = false;  // the frame's capture (BeforeUpdate)
};
