#pragma once
// The feedback for the one finger: a ripple centred under the finger at every press outside
// play, the stick that follows the finger during play.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

class ScreenBehaviour : public Behaviour {
public:
    const ObjectTemplate* effectTapPrefab = nullptr;
    GameObject* controllerUi = nullptr;
    // Set by the scene builder; checked by ValidateWiring after the build.
    std::vector<RequiredRef> RequiredRefs() const override {
        return {{"controllerUi", controllerUi}};
    }

    void Start() override;
    void Update() override;

private:
    void _UpdateCheckMode();
    void _ChangeMode();
    void _UpdateTap();
    void _UpdateDrag();
    void _SetControllerUiBasePos();

    float _mode = 0.0f;
    Vec3 _StartControllerPos;
};
