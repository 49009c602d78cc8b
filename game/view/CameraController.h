#pragma once
// The camera sub-controller: passes phase, level, depth and screen changes on to the main and
// background cameras, and centres the main camera on the character's column before a door.

#include "engine/core/Wire.h"
#include "game/flow/AbstractSubController.h"

class BackgroundCameraBehaviour;
class MainCameraBehaviour;

class CameraController : public AbstractSubController {
public:
    // The behaviours of the two cameras' objects.
    Wire<MainCameraBehaviour> mainCamera{this, "mainCamera"};
    Wire<BackgroundCameraBehaviour> backgroundCamera{this, "backgroundCamera"};

    void ChangedPhase() override;
    void ChangedLevel() override;
    void ChangedDepth() override;
    void ChangedScreenSize() override;
    // The main camera's target x becomes the character's x rounded to the nearest integer.
    void PrepareNextDepth();
};
