#pragma once
// Turns the pointer into key bits: on stage select a tap on the open screen; during play a
// press on the character jumps and a finger held to one side of its press point runs. A press
// "on the character" is one on its collider or within a finger-sized square around its drawn
// centre: 48 canvas units across (48 px on the 450 x 800 reference screen, about 9 mm on a
// phone; Canvas::ScaleFor turns them into pixels), never less than 48 px.

#include "engine/core/Math.h"
#include "engine/core/Wire.h"
#include "game/flow/AbstractBehaviour.h"
#include "game/play/InputManager.h"

class Camera;

class InputBehaviour : public AbstractBehaviour {
public:
    // The main camera, through which a press is tested against the character (scene data).
    Wire<Camera> mainCamera{this, "mainCamera"};

    // The side of the jump target's square in canvas units, and the height of the character's
    // drawn centre above its feet (its 12-texel sprite at 8 texels per unit).
    static constexpr float _JUMP_TARGET_SIZE = 48.0f;
    static constexpr float _DRAWN_CENTRE_Y = 0.75f;

    // Before the key latch, so the bits it sets are read in the same frame.
    int ExecutionOrder() const override { return InputManager::PRODUCER_ORDER; }
    // Replaces the base lookup: the game controller is found on the first frame instead.
    void Start() override;
    void Update() override;

    // Whether a press at `screenPx` lies within the square around the character drawn with
    // its feet at `drawnFeet`, seen through `camera` on a screen of `screen` pixels.
    static bool IsOnJumpTarget(const Camera& camera, Vec3 drawnFeet, Vec2 screenPx, Vec2 screen);
    // The square's side in screen pixels on a screen of `screen` pixels.
    static float JumpTargetPixels(Vec2 screen);

private:
    void _UpdateStageSelect();
    void _UpdatePlay();

    bool _isScreenDown = false;
    Vec3 _tapDownPos;
};
