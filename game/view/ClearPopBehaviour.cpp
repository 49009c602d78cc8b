#include "game/view/ClearPopBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/flow/GameController.h"

void ClearPopBehaviour::Start() {
    AbstractBehaviour::Start();
    _Show(false);
    AddWorkAhead([this] {
        GameObject* target = _Target();
        return _prepare && target && Text::PrepareOneUnder(*target);
    });
}

void ClearPopBehaviour::_Show(bool on) {
    _shown = on;
    if (GameObject* target = _Target()) target->SetActive(on);
}

void ClearPopBehaviour::Update() {
    const bool inClear = _gc && _gc->Phase() == GameController::CLEAR && _Wanted();
    if (inClear && !_inClear) _clearTime = 0.0f;
    _inClear = inClear;
    _prepare = false;
    if (!inClear) {
        if (_shown) _Show(false);
        _PrepareOnStageSelect();
        return;
    }
    _clearTime += Time::Delta();
    const float popped = _clearTime - _Delay();
    if (popped <= 0.0f) {
        // If stage select was too short to lay its labels out, halfway to the pop.
        _prepare = _clearTime >= 0.5f * _Delay();
        return;
    }
    if (!_shown) {
        _Show(true);
        _Popped();
    }
    if (GameObject* target = _Target()) {
        const float s = _Scale(popped);
        target->transform().localScale({s, s, 1.0f});
    }
}

void ClearPopBehaviour::_PrepareOnStageSelect() {
    // Its labels are laid out while stage select waits for the tap, a line a step of the scene's
    // work ahead, as long into it as the part pops into the clear (so that two parts, and the
    // help window's labels before them, never lay out in one frame): not in play, where a long
    // frame would be felt.
    // A label keeps its layout for every later clear.
    const bool selecting = _gc && _gc->Phase() == GameController::STAGE_SELECT;
    _selectTime = selecting ? _selectTime + Time::Delta() : 0.0f;
    _prepare = selecting && _selectTime >= _Delay();
}
