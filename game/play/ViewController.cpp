/*
 * Keeps the character in step with the game state: phase changes show or hide it, a level change
 * puts it on the start point, and a depth change carries its sideways offset over to the next
 * start point. Start caches the PlayerBehaviour pointer that the handlers use unchecked, so it has
 * to run before them.
 */
#include "game/play/ViewController.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "game/flow/Define.h"
#include "game/flow/GameState.h"
#include "game/flow/Phase.h"
#include "game/play/PlayerBehaviour.h"
#include "game/stage/StageManager.h"

void ViewController::Start() {
    AbstractSubController::Start();
    _player = &player.Get<PlayerBehaviour>();
    _PlaceLevelFigures();
}

// Takes 0.7 of the fitted area's height, with the screen's ratio clamped to the game area's
// limits. The floor of 11 wins when that height is below about 15.7 units.
float ViewController::LogoOffset(float screenWidth, float screenHeight) {
    const float r = std::max(Define::GAME_AREA_MIN_Y / Define::GAME_AREA_FIX_X,
                             std::min(screenHeight / screenWidth, Define::GAME_AREA_MAX_Y / Define::GAME_AREA_FIX_X));
    return std::max(11.0f, r * Define::GAME_AREA_FIX_X * 0.7f);
}

void ViewController::_PlaceLevelFigures() {
    const RectF safe = Screen::SafeRect();  // the game area is fitted into it
    const float logoOffset = LogoOffset(safe.w, safe.h);
    const std::string folder = Define::PATH_PREFABS;
    const ObjectTemplate* logo = Resources::LoadTemplate(folder + "View/TitleLogo");
    const ObjectTemplate* dummy = Resources::LoadTemplate(folder + "View/DummyPlayer");
    Scene* scene = gameObject().scene();
    if (!logo || !dummy || !scene) return;
    for (int level = 1; level <= StageManager::Instance().GetMaxLevel(); ++level) {
        const Vec2 p = StageManager::Instance().GetStartPos(level, 0);
        scene->Instantiate(*logo, {p.x, p.y + logoOffset, Define::Z_ORDER_MAIN_LOGO}, 0.0f, logos);
        scene->Instantiate(*dummy, {p.x, p.y, Define::Z_ORDER_MAIN_DUMMY_PLAYER}, 0.0f, dummyPlayers);
    }
}

// Runs on repeated updates: StartContinue is called only while IsContinue is false, and play
// resumes once IsContinued turns true.
void ViewController::_UpdateContinue() {
    if (!_gc->IsContinuing()) return;
    if (!_player->IsContinue()) _player->StartContinue();
    if (_player->IsContinued()) {
        _player->Restart();
        _gc->IsContinuing(false);
        _gc->NextPhase(phase::PLAY);
    }
}

Vec2 ViewController::GetPlayerPos() const { return player->transform().position().xy(); }

bool ViewController::IsPlayerDead() const { return _player->IsDead(); }

void ViewController::ChangedPhase() {
    switch (_gc->Phase()) {
        case phase::PLAY:
            player->SetActive(true);
            _player->Restart();
            dummyPlayers->SetActive(false);
            break;
        case phase::STAGE_SELECT:
            _player->ResetPos();
            player->SetActive(false);
            dummyPlayers->SetActive(true);
            break;
        default:
            break;
    }
}

void ViewController::ChangedLevel() {
    _player->SetPos(_gc->GetCurrentStartPos());
}

// Keeps the distance from the nearest whole column and resets the height. At x = 18.3 the column
// is 18, so a start point at 36 gives 36.3.
void ViewController::ChangedDepth() {
    const float x = player->transform().position().x;
    const float n = RoundHalfEven(x);
    const Vec2 s = _gc->GetCurrentStartPos();
    _player->SetPos({s.x + (x - n), s.y});
}
