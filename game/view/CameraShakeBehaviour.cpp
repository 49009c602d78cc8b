/*
 * Shake arms a countdown; each Update spends some of it, moves the object and remembers both the
 * position found and the one set. RestorePosition uses that pair to undo the move, and the
 * _applied flag makes repeated calls harmless.
 */
#include "game/view/CameraShakeBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/services/SaveManager.h"

void CameraShakeBehaviour::Restore::Update() {
    shake->RestorePosition();
}

void CameraShakeBehaviour::Shake(float seconds, float amplitude) {
    if (SaveManager::Instance().IsMotionReduced()) return;  // the player asked for a still view
    _seconds = std::max(seconds, 0.0f);
    _left = _seconds;
    _amplitude = amplitude;
}

Vec2 CameraShakeBehaviour::OffsetAt(float elapsed, float seconds, float amplitude) {
    if (seconds <= 0.0f || elapsed >= seconds || elapsed < 0.0f) return {};
    // Quadratic decay: halfway through, k is 0.5, so an amplitude of 0.25 is down to 0.0625.
    const float k = 1.0f - elapsed / seconds;
    const float a = amplitude * k * k;
    // Two incommensurate wobbles, so that it does not look like a slide back and forth.
    return {a * std::sin(elapsed * 97.0f), a * 0.8f * std::sin(elapsed * 71.0f + 1.3f)};
}

void CameraShakeBehaviour::RestorePosition() {
    if (!_applied) return;
    _applied = false;
    const Vec3 now = transform().position();
    // The exact comparison is deliberate: any difference means other code has placed the object
    // since, and writing _base would discard that.
    if (now.x == _shaken.x && now.y == _shaken.y && now.z == _shaken.z) transform().position(_base);
}

void CameraShakeBehaviour::Update() {
    RestorePosition();  // when the Restore companion is missing
    if (_left <= 0.0f) return;
    _left = std::max(_left - Time::Delta(), 0.0f);
    // The last step adds no offset, leaving the object at its restored position.
    if (_left <= 0.0f) return;
    const Vec2 offset = OffsetAt(_seconds - _left, _seconds, _amplitude);
    _base = transform().position();
    _shaken = _base + Vec3(offset.x, offset.y, 0.0f);
    transform().position(_shaken);
    _applied = true;
}
