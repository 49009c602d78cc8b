#pragma once
// The feedback for the one finger: a ripple at every press outside play (centred under the
// finger, or framing the button pressed, so it never covers a label), the stick that follows
// the finger during play.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Wire.h"
#include "engine/ui/RectTransform.h"
#include "game/play/ControllerUiBehaviour.h"

class ScreenBehaviour : public Behaviour {
public:
    Wire<const ObjectTemplate> effectTapPrefab{this, "effectTapPrefab"};  // the ripple
    Wire<GameObject, RectTransform, ControllerUiBehaviour> controllerUi{this, "controllerUi"};  // the stick

    void Start() override;
    void Update() override;

private:
    void _UpdateCheckMode();
    void _ChangeMode();
    void _UpdateTap();
    void _UpdateDrag();
    void _SetControllerUiBasePos();
    // The rectangle of the button under the screen point, or nullptr.
    const RectTransform* _ButtonRectAt(Vec2 screenPx) const;

    float _mode = 0.0f;
    Vec3 _StartControllerPos;
};
