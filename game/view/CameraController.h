#pragma once
// The camera sub-controller: passes phase, depth and screen changes on to the cameras.
// This first version only takes the notifications; the cameras come with the play field.

#include "game/flow/AbstractSubController.h"

class CameraController : public AbstractSubController {
public:
    void ChangedPhase() override {}
    void ChangedLevel() override {}
    void ChangedDepth() override {}
    void ChangedScreenSize() override {}
    // Centres the main camera on the character's column before the next depth.
    void PrepareNextDepth() {}
};
