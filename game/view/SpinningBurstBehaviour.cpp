/*
 * Show and Hide only set the state and stamp the time; the scale is changed in the separate show
 * and hide steps.
 */
#include "game/view/SpinningBurstBehaviour.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void SpinningBurstBehaviour::Awake() { transform().localScale(_tuning.hideSize); }

void SpinningBurstBehaviour::Show() {
    _state = SHOW;
    _startTime = static_cast<float>(Time::Now());
}

void SpinningBurstBehaviour::Hide() {
    _state = HIDE;
    _startTime = static_cast<float>(Time::Now());
}

void SpinningBurstBehaviour::Update() {
    if (_state == NONE) return;
    AbstractEffectBehaviour::Update();
    transform().RotateZ(Time::Delta() * _tuning.degreesPerSecond);
}

void SpinningBurstBehaviour::_UpdateShow() {
    // Capped at exactly 1, so the equality test below holds once the show time has passed.
    const float p = std::min((static_cast<float>(Time::Now()) - _startTime) / _tuning.showTime, 1.0f);
    // An easing that overshoots, say to 1.1, is held at 1, so the scale stays between the two
    // sizes.
    const float k = std::clamp(_tuning.ease(p), 0.0f, 1.0f);
    transform().localScale(_tuning.hideSize + (_tuning.showSize - _tuning.hideSize) * k);
    if (p == 1.0f) _EndShow();
}

void SpinningBurstBehaviour::_UpdateHide() {
    transform().localScale(_tuning.hideSize);
    _EndHide();
}
