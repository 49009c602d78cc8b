#pragma once
// The character the player steers: turns the latched keys into a velocity, derives its
// animation state and sounds from the motion, and runs two scripted sequences: the continue
// (rise from where it died, glide back over the start column, fall again) and the braking
// on a level clear. Needles set IsDead; the view and the game controller react to it.

#include "engine/core/Math.h"
#include "engine/core/Wire.h"
#include "game/flow/AbstractBehaviour.h"

class Animator;
class EffectContinueBehaviour;
class Rigidbody2D;

class PlayerBehaviour : public AbstractBehaviour {
public:
    enum STATE : int { IDLE = 0, RUN = 1, DEAD = 2, JUMP = 3, JUMP_LANDING = 4 };
    // Drawn only (the Animator's "state"), never the state the motion is derived from: the
    // continue's rise (from 0.5 s) and glide (from 2.2 s).
    enum ANIM : int { ANIM_RISE = 5, ANIM_GLIDE = 6 };

    static constexpr float _SPEED_X = 10.0f;
    static constexpr float _SPEED_X_JUMPING = 8.0f;
    static constexpr float _SPEED_Y_JUMP = 8.0f;
    static constexpr float _GRAVITY_SCALE = 2.0f;

    // The continue effect, set in the scene (the behaviour of its object).
    Wire<EffectContinueBehaviour> effectContinue{this, "effectContinue"};

    void Start() override;
    void Update() override;

    bool IsDead() const { return _isDead; }
    void IsDead(bool dead) { _isDead = dead; }
    bool IsContinue() const { return _isContinue; }
    void IsContinue(bool on) { _isContinue = on; }
    bool IsContinued() const { return _isContinued; }
    int State() const { return _state; }
    bool IsJump() const { return _isJump; }

    // Back to the state of a fresh play (velocity, facing, gravity scale untouched).
    void Restart();
    // Places the object at (p, Z_ORDER_MAIN_PLAYER) directly, not through the body.
    void SetPos(Vec2 p);
    // Faces right and goes to the start point of the current level and depth.
    void ResetPos();
    // Starts the continue sequence.
    void StartContinue();

private:
    void _UpdateMove();
    void _UpdateState();
    void _UpdateContinue();
    void _EndContinue();
    void _UpdateClear();
    void _Face(float sign);
    void _SetAnimState(int state);

    Animator* _anim = nullptr;
    Rigidbody2D* _rb = nullptr;
    int _state = IDLE;
    bool _isJump = false;
    bool _isDead = false;
    bool _isContinue = false;
    bool _isContinued = false;
    Vec2 _continueTargetPos;
    Vec2 _continueStartPos;
    float _continueStartTime = 0.0f;
};
