/*
 * Runs the current state's handler once per Update; NONE does nothing.
 */
#include "game/view/AbstractEffectBehaviour.h"

#include "engine/core/GameObject.h"

void AbstractEffectBehaviour::Update() {
    switch (_state) {
        case SHOW: _UpdateShow(); break;
        case LOOP: _UpdateLoop(); break;
        case HIDE: _UpdateHide(); break;
        default: break;
    }
}

void AbstractEffectBehaviour::_EndHide() {
    // Back to NONE first, so a reactivated object stays idle until Show.
    _state = NONE;
    gameObject().SetActive(false);
}
