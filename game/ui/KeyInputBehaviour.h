#pragma once
// Turns the keyboard and gamepads into what a finger does: during play ← / → (A / D, the d-pad,
// the left stick) run while held and Space, ↑, W or the pad's A jump on the press; on stage
// select Enter, Space or A tap the screen and ← / → (or the shoulders) press the level button
// that is shown; Escape or B press the top window's close button (its OK when it has none),
// and ← / → turn its pages when it has page buttons. Nothing while an ad or the wipe covers the
// screen. It only sets the same key bits and clicks the same buttons as the pointer.

#include "engine/core/Wire.h"
#include "game/flow/AbstractBehaviour.h"
#include "game/play/InputManager.h"

class GameObject;
class UiController;

class KeyInputBehaviour : public AbstractBehaviour {
public:
    // Scene data: the UI controller (level buttons, wipe), the canvas whose children are the
    // windows, the ad's overlay panel.
    Wire<UiController> ui{this, "ui"};
    Wire<GameObject> canvas{this, "canvas"};
    Wire<GameObject> adOverlay{this, "adOverlay"};

    // Before the key latch, as the pointer's input: a key acts in the frame that reads it.
    int ExecutionOrder() const override { return InputManager::PRODUCER_ORDER; }
    void Start() override;
    void Update() override;

    // The open window drawn on top of the others (a child of `canvas`), or nullptr.
    static GameObject* TopWindow(const GameObject& canvas);

private:
    void _UpdateWindow(GameObject& window);
    void _UpdateStageSelect();
    void _UpdatePlay();
    // -1 or +1 while a run key is held (the one pressed last when both are), else 0.
    int _RunDirection();

    int _lastPressed = 0;
};
