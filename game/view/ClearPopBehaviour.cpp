#include "game/view/ClearPopBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/flow/GameController.h"

void ClearPopBehaviour::Start() {
    AbstractBehaviour::Start();
    _Show(false);
}

void ClearPopBehaviour::_Show(bool on) {
    _shown = on;
    if (GameObject* target = _Target()) target->SetActive(on);
}

void ClearPopBehaviour::Update() {
    const bool inClear = _gc && _gc->Phase() == GameController::CLEAR && _Wanted();
    if (inClear && !_inClear) _clearTime = 0.0f;
    _inClear = inClear;
    if (!inClear) {
        if (_shown) _Show(false);
        // Its labels are laid out before the clear, a line a frame, so that popping in costs none.
        if (GameObject* target = _Target(); target && _gc && _gc->Phase() == GameController::PLAY) Text::PrepareOneUnder(*target);
        return;
    }
    _clearTime += Time::Delta();
    const float popped = _clearTime - _Delay();
    if (popped <= 0.0f) return;
    if (!_shown) {
        _Show(true);
        _Popped();
    }
    if (GameObject* target = _Target()) {
        const float s = _Scale(popped);
        target->transform().localScale({s, s, 1.0f});
    }
}
