#pragma once
// The small state machine shared by the effects: a pop-in (SHOW), a loop, and an immediate
// hide (HIDE) that shrinks the object back and deactivates it.

#include "engine/core/Behaviour.h"

class AbstractEffectBehaviour : public Behaviour {
public:
    enum STATE : int { NONE = 0, SHOW = 1, LOOP = 2, HIDE = 3 };

    void Update() override;
    // The caller activates the object first.
    virtual void Show() { _state = SHOW; }
    // Hides at the next frame and deactivates the object.
    virtual void Hide() { _state = HIDE; }
    int State() const { return _state; }

protected:
    virtual void _UpdateShow() {}
    virtual void _UpdateLoop() {}
    virtual void _UpdateHide() {}
    virtual void _EndShow() { _state = LOOP; }
    virtual void _EndHide();

    int _state = NONE;
};
