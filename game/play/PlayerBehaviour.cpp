#include "game/play/PlayerBehaviour.h"

#include "engine/core/GameObject.h"
#include "game/flow/Define.h"
#include "game/flow/GameController.h"

void PlayerBehaviour::Start() {
    AbstractBehaviour::Start();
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
    const Vec3 s = transform().localScale();
    transform().localScale({1.0f, s.y, s.z});
    if (_gc) SetPos(_gc->GetCurrentStartPos());
}
