#pragma once
// The main camera: 18 world units across, follows the character down through a depth (never
// up, except during a continue), eases sideways to a target column and jumps to the start of
// every new depth; fits its viewport to the game area of the screen. It follows where the
// character is drawn (between physics steps, Transform::drawnPosition), so the character
// keeps an even place on screen while the world moves past at any frame rate.

#include "engine/core/Math.h"
#include "engine/core/Wire.h"
#include "game/flow/AbstractBehaviour.h"

class Camera;

class MainCameraBehaviour : public AbstractBehaviour {
public:
    static constexpr float OFFSET_POS_Y = 5.0f;
    static constexpr float CAMERA_SIZE_X_UNIT = 9.0f;

    Wire<GameObject> player{this, "player"};  // the character it follows

    void Start() override;
    void Update() override;

    // Jumps to the start point of the current depth (not while the phase is CLEAR).
    void Restart();
    void SetTargetPosX(float x) { _targetPosX = x; }
    // Sets the half-height and viewport from the screen size.
    void Resize();
    float TargetPosX() const { return _targetPosX; }

private:
    Camera* _Camera() const;
    // The character's drawn world x and y.
    Vec2 _DrawnPlayerPos() const;

    float _currentPosX = 0.0f;
    float _currentPosY = 0.0f;
    float _targetPosX = 0.0f;
};
