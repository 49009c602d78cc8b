#pragma once
// Turns the pointer into key bits: on stage select a tap on the open screen; during play a
// press on the character jumps and a finger held to one side of its press point runs.

#include "engine/core/Math.h"
#include "game/flow/AbstractBehaviour.h"

class InputBehaviour : public AbstractBehaviour {
public:
    // Replaces the base lookup: the game controller is found on the first frame instead.
    void Start() override;
    void Update() override;

private:
    void _UpdateStageSelect();
    void _UpdatePlay();

    bool _isScreenDown = false;
    Vec3 _tapDownPos;
};
