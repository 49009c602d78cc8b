#pragma once
// The character the player steers. This first version carries its state flags and its
// placement; movement, animation and the continue sequence come with the play field.

#include "engine/core/Math.h"
#include "game/flow/AbstractBehaviour.h"

class PlayerBehaviour : public AbstractBehaviour {
public:
    enum STATE : int { IDLE = 0, RUN = 1, DEAD = 2, JUMP = 3, JUMP_LANDING = 4 };

    void Start() override;

    bool IsDead() const { return _isDead; }
    void IsDead(bool dead) { _isDead = dead; }
    bool IsContinue() const { return _isContinue; }
    void IsContinue(bool on) { _isContinue = on; }
    bool IsContinued() const { return _isContinued; }

    // Back to the state of a fresh play (velocity and facing untouched).
    void Restart();
    // Places the object at (p, Z_ORDER_MAIN_PLAYER), not through the physics body.
    void SetPos(Vec2 p);
    // Faces right and goes to the start point of the current level and depth.
    void ResetPos();

private:
    int _state = IDLE;
    bool _isJump = false;
    bool _isDead = false;
    bool _isContinue = false;
    bool _isContinued = false;
    Vec2 _continueTargetPos;
    Vec2 _continueStartPos;
    float _continueStartTime = 0.0f;
};
