#include "game/play/ScreenBehaviour.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/Define.h"
#include "game/play/ControllerUiBehaviour.h"
#include "game/play/InputManager.h"

void ScreenBehaviour::Start() { _mode = static_cast<float>(InputManager::Instance().Mode()); }

void ScreenBehaviour::Update() {
    _UpdateCheckMode();
    if (_mode == 0.0f) _UpdateTap();
    if (_mode == 1.0f) _UpdateDrag();
}

void ScreenBehaviour::_UpdateCheckMode() {
    if (_mode != static_cast<float>(InputManager::Instance().Mode())) _ChangeMode();
}

void ScreenBehaviour::_ChangeMode() {
    _mode = static_cast<float>(InputManager::Instance().Mode());
    if (!controllerUi) return;
    if (_mode == static_cast<float>(InputManager::DRAG)) {
        controllerUi->SetActive(true);
        _SetControllerUiBasePos();
    } else {
        controllerUi->SetActive(false);
    }
}

void ScreenBehaviour::_UpdateTap() {
    if (!Input::GetPointerDown() || !effectTapPrefab) return;
    GameObject& ripple = gameObject().scene()->Instantiate(*effectTapPrefab, {0, 0, 0}, 0.0f, &gameObject());
    // Its pivot goes under the finger, whatever its anchors: the press's screen point itself.
    if (auto* rect = ripple.GetComponent<RectTransform>()) rect->screenPosition(Input::PointerPosition());
}

void ScreenBehaviour::_UpdateDrag() {
    if (Input::GetPointerDown()) _StartControllerPos = {Input::PointerPosition(), 0.0f};
    auto* stick = controllerUi ? controllerUi->GetComponent<ControllerUiBehaviour>() : nullptr;
    if (stick) stick->SetHeld(Input::GetPointer());
    if (Input::GetPointer() && stick) {
        const float px = std::clamp((Input::PointerPosition().x - _StartControllerPos.x) / (0.5f * static_cast<float>(Screen::Width())), -1.0f, 1.0f);
        stick->SetTopSpPos(px);
    }
    if (Input::GetPointerUp()) _SetControllerUiBasePos();
}

void ScreenBehaviour::_SetControllerUiBasePos() {
    auto* own = gameObject().GetComponent<RectTransform>();
    if (!own || !controllerUi) return;
    const Vec2 size = own->size();
    const float ratio = Define::GAME_AREA_MAX_Y / Define::GAME_AREA_FIX_X;
    const float h = size.y / size.x > ratio ? ratio * size.x : size.y;
    if (auto* rect = controllerUi->GetComponent<RectTransform>()) rect->anchoredPosition({0.0f, 140.0f - 0.5f * h});
    if (auto* stick = controllerUi->GetComponent<ControllerUiBehaviour>()) {
        stick->SetTopSpPos(0.0f);
        stick->SetHeld(Input::GetPointer());
    }
}
