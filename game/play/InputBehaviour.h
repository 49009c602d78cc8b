#pragma once
// Turns the pointer into key bits: on stage select a tap on the open screen; during play a
// press on the character jumps and a finger held to one side of its press point runs.

#include "engine/core/Math.h"
#include "game/flow/AbstractBehaviour.h"

class Camera;

class InputBehaviour : public AbstractBehaviour {
public:
    // The main camera, through which a press is tested against the character (scene data).
    Camera* mainCamera = nullptr;

    // Replaces the base lookup: the game controller is found on the first frame instead.
    void Start() override;
    void Update() override;

private:
    void _UpdateStageSelect();
    void _UpdatePlay();

    bool _isScreenDown = false;
    Vec3 _tapDownPos;
};
