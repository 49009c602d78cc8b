#pragma once
// The camera sub-controller: passes phase, level, depth and screen changes on to the main and
// background cameras, and centres the main camera on the character's column before a door.

#include "game/flow/AbstractSubController.h"

class BackgroundCameraBehaviour;
class MainCameraBehaviour;

class CameraController : public AbstractSubController {
public:
    GameObject* mainCamera = nullptr;
    GameObject* backgroundCamera = nullptr;
    // Set by the scene builder; checked by ValidateWiring after the build.
    std::vector<RequiredRef> RequiredRefs() const override {
        return {{"mainCamera", mainCamera}, {"backgroundCamera", backgroundCamera}};
    }

    void ChangedPhase() override;
    void ChangedLevel() override;
    void ChangedDepth() override;
    void ChangedScreenSize() override;
    // The main camera's target x becomes the character's x rounded to the nearest integer.
    void PrepareNextDepth();

private:
    MainCameraBehaviour* _Main() const;
    BackgroundCameraBehaviour* _Background() const;
};
