#include "game/play/InputBehaviour.h"

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "game/flow/GameController.h"
#include "game/play/InputManager.h"
#include "game/services/SeList.h"
#include "game/services/SoundManager.h"

void InputBehaviour::Start() {
    _isScreenDown = false;
    _tapDownPos = {};
}

void InputBehaviour::Update() {
    if (Input::IsPointerOverUi(Input::FirstTouchFingerId())) return;
    if (!_gc) _gc = FindGameController(gameObject());
    if (!_gc) return;
    switch (_gc->Phase()) {
        case GameController::PLAY: _UpdatePlay(); break;
        case GameController::STAGE_SELECT: _UpdateStageSelect(); break;
        default: break;
    }
}

void InputBehaviour::_UpdateStageSelect() {
    if (Input::GetPointerDown()) _isScreenDown = true;
    if (!Input::GetPointerUp()) return;
    if (_isScreenDown) {
        const float d = Input::PointerPosition().x - 0.5f * static_cast<float>(Screen::Width());
        if (d < 0.0f) {
            InputManager::Instance().SetKeyEvent(InputManager::KEY_LEFT);
        } else if (d > 0.0f) {
            InputManager::Instance().SetKeyEvent(InputManager::KEY_RIGHT);
        }
        SoundManager::Instance().PlaySe(SeList::ID_031, 0.0f);
    }
    _isScreenDown = false;
}

void InputBehaviour::_UpdatePlay() {
    // Steering and jumping need the character's collider under the pointer; they come with
    // the play field.
}
