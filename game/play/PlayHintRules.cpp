/*
 * Step works through a frame in a fixed order: count the moves, hide the hint on show, advance the
 * two timers, then perhaps bring up a hint. Counting comes first so that a move which reaches the
 * learned count stops its own timer in the same frame. The ground and run-key flags are stored
 * last, as _Count compares them with the next frame.
 */
#include "game/play/PlayHintRules.h"

#include <algorithm>
#include <cmath>

PlayHintRules::PlayHintRules(int jumpCount, int steerCount, int learned)
    : _learned(std::max(0, learned)),
      _jumpCount(std::clamp(jumpCount, 0, _learned)),
      _steerCount(std::clamp(steerCount, 0, _learned)) {}

bool PlayHintRules::IsLearned(int hint) const {
    if (hint == JUMP) return _jumpCount >= _learned;
    if (hint == STEER) return _steerCount >= _learned;
    return false;
}

PlayHintRules::Change PlayHintRules::Step(const Sense& s) {
    Change change;
    _Count(s, change);
    if (_shown != NONE && _ShouldHide(s)) {
        change.hidden = _shown;
        _shown = NONE;
    }
    _UpdatePush(s);
    _UpdateIdle(s);
    if (_shown == NONE && (_pushTime >= _PUSH_SECONDS || _idleTime >= _IDLE_SECONDS)) {
        // The timers cannot both be full, as one needs a run key held and the other needs none, so
        // this only picks the one that filled.
        _shown = _pushTime >= _PUSH_SECONDS ? JUMP : STEER;
        change.shown = _shown;
        _pushing = false;
        _pushTime = 0.0f;
        _idleTime = 0.0f;
    }
    _wasGrounded = s.grounded;
    _wasRunKey = s.runKey;
    return change;
}

void PlayHintRules::_Count(const Sense& s, Change& change) {
    if (!s.inPlay || !s.alive) return;
    // A jump is taken only from the ground, as the character takes it.
    if (s.jumpKey && _wasGrounded && _jumpCount < _learned) {
        ++_jumpCount;
        change.jumped = true;
    }
    // A key held for 60 frames counts once, and so does a switch from left to right with no frame
    // between.
    if (s.runKey && !_wasRunKey && _steerCount < _learned) {
        ++_steerCount;
        change.steered = true;
    }
}

bool PlayHintRules::_ShouldHide(const Sense& s) const {
    if (!s.inPlay || !s.alive || !s.grounded || s.jumpKey) return true;
    return _shown == STEER && s.runKey;
}

void PlayHintRules::_UpdatePush(const Sense& s) {
    const bool pushing = !IsLearned(JUMP) && s.inPlay && s.alive && s.grounded && s.runKey && s.stepAhead;
    if (!pushing) {
        _pushing = false;
        _pushTime = 0.0f;
        return;
    }
    // Getting somewhere starts the count again from where the character is now.
    if (!_pushing || std::fabs(s.x - _pushFromX) > _STUCK_DISTANCE) {
        _pushing = true;
        _pushFromX = s.x;
        _pushTime = 0.0f;
        return;
    }
    _pushTime += s.dt;
}

void PlayHintRules::_UpdateIdle(const Sense& s) {
    const bool idle = !IsLearned(STEER) && _shown == NONE && s.inPlay && s.alive && s.grounded && !s.runKey && !s.jumpKey;
    // A single frame that is not idle throws the whole wait away.
    _idleTime = idle ? _idleTime + s.dt : 0.0f;
}
