/*
 * Circles the object around centerPos while it is active, growing it from zero size after Show.
 * Each Update lets the base state machine set the scale first, then places the object from the
 * game clock, so the orbit's angle does not restart with Show.
 */
#include "game/view/Effect03Behaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void Effect03Behaviour::Awake() {
    // Read once here, so later changes to scale have no effect.
    _show_size = {scale, scale, 1};
    _hide_size = {0, 0, 1};
    transform().localScale(_hide_size);
}

void Effect03Behaviour::Show() {
    _state = SHOW;
    _startTime = static_cast<float>(Time::Now());
}

void Effect03Behaviour::Hide() {
    _state = HIDE;
    _startTime = static_cast<float>(Time::Now());
}

void Effect03Behaviour::Update() {
    if (_state == NONE) return;
    AbstractEffectBehaviour::Update();
    const float t = static_cast<float>(Time::Now());
    // Under a mirrored parent, negating local x cancels the mirroring and keeps the orbit's
    // direction on screen.
    const float s = transform().lossyScale().x < 0.0f ? -1.0f : 1.0f;
    transform().localPosition({s * (centerPos.x + radius * std::cos(t * speed)), centerPos.y + radius * std::sin(t * speed), 1.0f});
}

void Effect03Behaviour::_UpdateShow() {
    const float p = std::min((static_cast<float>(Time::Now()) - _startTime) / _SHOW_TIME, 1.0f);
    // Ease-out: half the time already gives 0.75 of the size.
    const float k = std::clamp(p * (2.0f - p), 0.0f, 1.0f);
    transform().localScale(_hide_size + (_show_size - _hide_size) * k);
    // The min above yields exactly 1, so equality is reliable.
    if (p == 1.0f) _EndShow();
}

void Effect03Behaviour::_UpdateHide() {
    transform().localScale(_hide_size);
    _EndHide();
}
