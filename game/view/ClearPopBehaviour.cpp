#include "game/view/ClearPopBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/flow/GameState.h"
#include "game/flow/Phase.h"

void ClearPopBehaviour::Start() {
    AbstractBehaviour::Start();
    _Show(false);
    // Its labels are laid out ahead while it is not shown, a line (or a band of an outline) a
    // step: the first clear's pop draws what is ready. A label keeps its layout for every
    // later clear.
    AddWorkAhead([this] {
        GameObject* target = _Target();
        return !_shown && target && Text::PrepareOneUnder(*target);
    });
}

void ClearPopBehaviour::_Show(bool on) {
    _shown = on;
    if (GameObject* target = _Target()) target->SetActive(on);
}

void ClearPopBehaviour::Update() {
    const bool inClear = _gc && _gc->Phase() == phase::CLEAR && _Wanted();
    if (inClear && !_inClear) _clearTime = 0.0f;
    _inClear = inClear;
    if (!inClear) {
        if (_shown) _Show(false);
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
