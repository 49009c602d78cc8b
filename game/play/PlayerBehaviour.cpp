/*
 * Moves the body according to the game's phase. In play, _UpdateMove writes a velocity from the
 * keys and _UpdateState reads it back to choose state, sound and animation, so their order
 * matters. In the continue phase the position is scripted from the start, target and time that
 * StartContinue recorded, with gravity off until _EndContinue restores it. On a clear the sideways
 * speed is braked. _isDead is the request set from outside; _state is what the motion code goes
 * by.
 */
#include "game/play/PlayerBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Animator.h"
#include "game/flow/Define.h"
#include "game/flow/GameState.h"
#include "game/flow/Phase.h"
#include "game/play/InputManager.h"
#include "game/services/SoundManager.h"
#include "game/services/Vibration.h"
#include "game/view/BlinkBehaviour.h"
#include "game/view/EffectContinueBehaviour.h"
#include "game/view/SeList.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Starts slowly: k 0.5 gives about 0.29. The clamps here and below take off any rounding beyond 0
// to 1.
float SineEaseIn(float k) { return std::clamp(1.0f - std::cos(k * kPi * 0.5f), 0.0f, 1.0f); }
float SineEaseInOut(float k) { return std::clamp(-(std::cos(kPi * k) - 1.0f) * 0.5f, 0.0f, 1.0f); }

}  // namespace

void PlayerBehaviour::Start() {
    AbstractBehaviour::Start();
    _anim = gameObject().GetComponent<Animator>();
    _rb = gameObject().GetComponent<Rigidbody2D>();
    Restart();
}

void PlayerBehaviour::Restart() {
    _state = IDLE;
    _isJump = false;
    _isDead = false;
    _isContinue = false;
    _isContinued = false;
    _continueTargetPos = {};
    _continueStartPos = {};
    _continueStartTime = 0.0f;
}

void PlayerBehaviour::SetPos(Vec2 p) { transform().position({p.x, p.y, Define::Z_ORDER_MAIN_PLAYER}); }

void PlayerBehaviour::ResetPos() {
    _Face(1.0f);
    if (_gc) SetPos(_gc->GetCurrentStartPos());
}

void PlayerBehaviour::_Face(float sign) { transform().localScale({sign, 1.0f, 1.0f}); }

void PlayerBehaviour::_SetAnimState(int state) {
    if (_anim) _anim->SetInteger("state", state);
}

void PlayerBehaviour::Update() {
    // Without a controller or a body there is nothing to drive, so the later methods use both
    // unchecked.
    if (!_gc || !_rb) return;
    switch (_gc->Phase()) {
        case phase::PLAY:
            _UpdateMove();
            _UpdateState();
            break;
        case phase::CONTINUE: _UpdateContinue(); break;
        case phase::CLEAR: _UpdateClear(); break;
        default: break;
    }
}

void PlayerBehaviour::_UpdateMove() {
    const InputManager& input = InputManager::Instance();
    const Vec2 v = _rb->velocity();
    float vx = 0.0f;
    // Once dead, vx stays 0 and the keys no longer turn the character.
    if (_state != DEAD) {
        const float speed = _isJump ? _SPEED_X_JUMPING : _SPEED_X;
        // Left wins if both run bits are set in one frame.
        if (input.IsKeyEvent(InputManager::KEY_LEFT)) {
            _Face(-1.0f);
            vx = -speed;
        } else if (input.IsKeyEvent(InputManager::KEY_RIGHT)) {
            _Face(1.0f);
            vx = speed;
        }
    }
    // The jump is added to the present vertical speed, and _isJump blocks another one until the
    // landing clears it.
    const float vy = (!_isJump && input.IsKeyEvent(InputManager::KEY_JUMP)) ? v.y + _SPEED_Y_JUMP : v.y;
    _rb->velocity({vx, vy});
}

void PlayerBehaviour::_UpdateState() {
    const Vec2 v = _rb->velocity();
    SoundManager& sound = SoundManager::Instance();
    if (_isDead) {
        // Tested before _state changes, so the pulse comes once per death and not every frame.
        if (_state != DEAD) Vibration::Pulse(Haptics::kDeathMilliseconds);
        _state = DEAD;
    } else if (_isJump) {
        if (v.y < 0.0f) {
            _state = JUMP_LANDING;
        } else if (v.y == 0.0f) {
            _state = v.x != 0.0f ? RUN : IDLE;
            sound.PlaySe(SeList::ID_003, 0.0f);
            _isJump = false;
        }
    } else if (std::fabs(v.y) > 2.0f) {
        _state = JUMP;
        sound.PlaySe(SeList::ID_005, 0.0f);
        _isJump = true;
    } else if (v.x != 0.0f) {
        _state = RUN;
        sound.PlaySe(SeList::ID_002, 0.0f);
    } else {
        _state = IDLE;
    }
    _SetAnimState(_state);
}

void PlayerBehaviour::StartContinue() {
    if (auto* blink = gameObject().GetComponent<BlinkBehaviour>()) blink->enabled(true);
    const Vec2 here = transform().position().xy();
    // Dying at (30, 2) with the start point at x 5 gives the target (5, 22).
    _continueTargetPos = {_gc->GetCurrentStartPos().x, here.y + 20.0f};
    _continueStartPos = here;
    _continueStartTime = static_cast<float>(Time::Now());
    effectContinue->Show();
    SoundManager::Instance().PlaySe(SeList::ID_010, 0.2f);
    SoundManager::Instance().PlaySe(SeList::ID_011, 1.0f);
    _isContinue = true;
    _isContinued = false;
    // Gravity would otherwise pull against the positions that _UpdateContinue sets.
    _rb->gravityScale(0.0f);
}

void PlayerBehaviour::_UpdateContinue() {
    if (!_isContinue) return;
    const float t = static_cast<float>(Time::Now()) - _continueStartTime;
    // The height moves from 0.5 to 2.2 s and the x from 2.2 to 3 s, so the path goes up first and
    // then across. At 1.35 s the input is 0.5, eased to about 0.29, which is some 5.9 of the 20
    // units.
    const float ky = SineEaseIn(std::clamp((t - 0.5f) / 1.7f, 0.0f, 1.0f));
    const float kx = SineEaseInOut(std::clamp((t - 2.2f) / (3.0f - 2.2f), 0.0f, 1.0f));
    const Vec2 start = _continueStartPos;
    const Vec2 target = _continueTargetPos;
    _rb->position({start.x + (target.x - start.x) * kx, start.y + (target.y - start.y) * ky});
    // By now both factors are 1 and the body has been put on the target, so the fall starts from
    // there.
    if (t >= 3.0f) _EndContinue();
    if (t > 2.2f) _Face(target.x - start.x > 0.0f ? 1.0f : -1.0f);
    if (t > 1.8f && _state == DEAD) {
        _state = IDLE;
    } else if (t > 2.0f && _state == IDLE) {
        _state = JUMP;
    }
    // Down on the needles for the first half second, then the rise, then the glide.
    if (t > 2.2f) {
        _SetAnimState(ANIM_GLIDE);
    } else if (t >= 0.5f) {
        _SetAnimState(ANIM_RISE);
    }
}

void PlayerBehaviour::_EndContinue() {
    if (auto* blink = gameObject().GetComponent<BlinkBehaviour>()) {
        blink->StopBlink();
        blink->enabled(false);
    }
    effectContinue->Hide();
    // _isContinue stays set; Restart or IsContinue(false) clears it.
    _isContinued = true;
    _rb->gravityScale(_GRAVITY_SCALE);
}

void PlayerBehaviour::_UpdateClear() {
    // The state test makes the sound and the animation change happen once, on the first clear
    // frame that finds another state.
    if (_state != IDLE) {
        SoundManager::Instance().PlaySe(SeList::ID_003, 0.0f);
        _state = IDLE;
        _SetAnimState(IDLE);
    }
    Vec2 v = _rb->velocity();
    if (std::fabs(v.x) > 0.01f) {
        // At 60 frames a second k is about 0.133, so a speed of 10 drops to 8.67 in one frame. The
        // clamp keeps a frame longer than 0.125 s from turning the speed round.
        const float k = std::clamp(Time::Delta() * 8.0f, 0.0f, 1.0f);
        v.x *= 1.0f - k;
    } else {
        v.x = 0.0f;
    }
    _rb->velocity(v);
}
