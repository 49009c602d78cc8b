#include "game/view/RecordFlourishBehaviour.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/flow/GameController.h"
#include "game/services/SeList.h"
#include "game/services/SoundManager.h"
#include "game/view/ClearBannerBehaviour.h"

float RecordFlourishBehaviour::ScaleAt(float elapsed) {
    if (elapsed < ClearBannerBehaviour::_POP_SECONDS) return ClearBannerBehaviour::ScaleAt(elapsed);
    // Then a slow sway of 4 %, once every 1.25 s.
    return 1.0f + 0.04f * std::sin(6.2831853f * 0.8f * (elapsed - ClearBannerBehaviour::_POP_SECONDS));
}

void RecordFlourishBehaviour::Start() {
    AbstractBehaviour::Start();
    _Show(false);
}

void RecordFlourishBehaviour::_Show(bool on) {
    _shown = on;
    if (label) label->SetActive(on);
}

void RecordFlourishBehaviour::Update() {
    const bool inClear = _gc && _gc->Phase() == GameController::CLEAR && _gc->IsNewRecord();
    if (inClear && !_inClear) _clearTime = 0.0f;
    _inClear = inClear;
    if (!inClear) {
        if (_shown) _Show(false);
        return;
    }
    _clearTime += Time::Delta();
    const float popped = _clearTime - _DELAY;
    if (popped <= 0.0f) return;
    if (!_shown) {
        _Show(true);
        SoundManager::Instance().PlaySe(SeList::ID_011, 0.0f);  // the chime
    }
    if (label) {
        const float s = ScaleAt(popped);
        label->transform().localScale({s, s, 1.0f});
    }
}
