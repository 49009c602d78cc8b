#include "game/play/ViewController.h"

#include "engine/core/GameObject.h"
#include "game/flow/GameController.h"
#include "game/play/PlayerBehaviour.h"

void ViewController::Start() {
    AbstractSubController::Start();
    _player = player ? player->GetComponent<PlayerBehaviour>() : nullptr;
}

Vec2 ViewController::GetPlayerPos() const { return player ? player->transform().position().xy() : Vec2{}; }

bool ViewController::IsPlayerDead() const { return _player && _player->IsDead(); }

void ViewController::ChangedPhase() {
    switch (_gc->Phase()) {
        case GameController::PLAY:
            if (player) player->SetActive(true);
            if (_player) _player->Restart();
            if (dummyPlayers) dummyPlayers->SetActive(false);
            break;
        case GameController::STAGE_SELECT:
            if (_player) _player->ResetPos();
            if (player) player->SetActive(false);
            if (dummyPlayers) dummyPlayers->SetActive(true);
            break;
        default:
            break;
    }
}

void ViewController::ChangedLevel() {
    if (_player) _player->SetPos(_gc->GetCurrentStartPos());
}

void ViewController::ChangedDepth() {
    if (!_player) return;
    const float x = player->transform().position().x;
    const float n = RoundHalfEven(x);
    const Vec2 s = _gc->GetCurrentStartPos();
    _player->SetPos({s.x + (x - n), s.y});
}
