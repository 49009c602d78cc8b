#include "game/view/ClearBannerBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/flow/GameController.h"

float ClearBannerBehaviour::ScaleAt(float elapsed) {
    if (elapsed <= 0.0f) return 0.0f;
    if (elapsed >= _POP_SECONDS) return 1.0f;
    // An ease-out with a small overshoot (back ease), peaking near 1.1.
    const float p = elapsed / _POP_SECONDS - 1.0f;
    constexpr float c = 1.70158f;
    return 1.0f + (c + 1.0f) * p * p * p + c * p * p;
}

void ClearBannerBehaviour::Start() {
    AbstractBehaviour::Start();
    _Show(false);
}

void ClearBannerBehaviour::_Show(bool on) {
    _shown = on;
    if (banner) banner->SetActive(on);
}

void ClearBannerBehaviour::Update() {
    const bool inClear = _gc && _gc->Phase() == GameController::CLEAR;
    if (inClear && !_inClear) _clearTime = 0.0f;
    _inClear = inClear;
    if (!inClear) {
        if (_shown) _Show(false);
        return;
    }
    _clearTime += Time::Delta();
    const float popped = _clearTime - _DELAY;
    if (popped <= 0.0f) return;
    if (!_shown) _Show(true);
    if (banner) {
        const float s = ScaleAt(popped);
        banner->transform().localScale({s, s, 1.0f});
    }
}
