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
        // Its labels are laid out in play, a line a frame, so that popping in costs none; each
        // part as long into play as it pops into the clear, so that two never lay out together.
        const bool playing = _gc && _gc->Phase() == GameController::PLAY;
        _playTime = playing ? _playTime + Time::Delta() : 0.0f;
        if (GameObject* target = _Target(); target && playing && _playTime >= _Delay()) Text::PrepareOneUnder(*target);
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
