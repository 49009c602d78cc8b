/*
 * Keeps its own copy of InputManager's mode and reacts when the two differ: DRAG shows the stick
 * and puts it at its base, another mode hides it. Each frame then runs the ripple handler in mode
 * 0 or the stick handler in mode 1. Both only give feedback and set no key bits; the stick's
 * deflection is measured from a press point recorded here.
 */
#include "game/play/ScreenBehaviour.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "game/flow/Define.h"
#include "game/play/ControllerUiBehaviour.h"
#include "game/play/EffectTapBehaviour.h"
#include "game/play/InputManager.h"

// Copies the mode without going through _ChangeMode, so the stick stays as the scene set it up
// until the mode changes.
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
    if (_mode == static_cast<float>(InputManager::DRAG)) {
        controllerUi->SetActive(true);
        _SetControllerUiBasePos();
    } else {
        controllerUi->SetActive(false);
    }
}

void ScreenBehaviour::_UpdateTap() {
    if (!Input::GetPointerDown()) return;
    GameObject& ripple = gameObject().scene()->Instantiate(*effectTapPrefab, {0, 0, 0}, 0.0f, &gameObject());
    auto* rect = ripple.GetComponent<RectTransform>();
    if (!rect) return;
    // On a button the ring frames the button, clear of its label; elsewhere its pivot goes
    // under the finger, whatever its anchors: the press's screen point itself.
    const RectTransform* button = _ButtonRectAt(Input::PointerPosition());
    auto* effect = ripple.GetComponent<EffectTapBehaviour>();
    if (button && effect) {
        const RectF r = button->ScreenRect();
        // The middle of the button, so that the ring's growth is even on all sides.
        rect->screenPosition({r.x + 0.5f * r.w, r.y + 0.5f * r.h});
        // ScreenRect is in pixels and FrameRect takes canvas units: at 2 pixels per unit a button
        // of 200 x 80 px becomes 100 x 40.
        effect->FrameRect(Vec2{r.w, r.h} * (1.0f / Canvas::PixelsPerUnit()));
    } else {
        rect->screenPosition(Input::PointerPosition());
    }
}

const RectTransform* ScreenBehaviour::_ButtonRectAt(Vec2 screenPx) const {
    const Scene* scene = gameObject().scene();
    const UiInput* ui = scene ? scene->FindSystem<UiInput>() : nullptr;
    // A missing scene or UiInput ends as nullptr, which _UpdateTap treats as no button and puts
    // the ripple under the finger.
    const Button* button = ui ? UiInput::ButtonOf(ui->Raycast(screenPx)) : nullptr;
    return button ? button->gameObject().GetComponent<RectTransform>() : nullptr;
}

void ScreenBehaviour::_UpdateDrag() {
    if (Input::GetPointerDown()) _StartControllerPos = {Input::PointerPosition(), 0.0f};
    ControllerUiBehaviour& stick = controllerUi.Get<ControllerUiBehaviour>();
    stick.SetHeld(Input::GetPointer());
    if (Input::GetPointer()) {
        // Half a screen width of travel is full deflection: on a screen 400 px wide, a press at
        // 100 and a pointer at 200 give 0.5, and from 300 on it stays at 1.
        const float px = std::clamp((Input::PointerPosition().x - _StartControllerPos.x) / (0.5f * static_cast<float>(Screen::Width())), -1.0f, 1.0f);
        stick.SetTopSpPos(px);
    }
    // Comes last so that a release leaves the stick centred, whatever was set above.
    if (Input::GetPointerUp()) _SetControllerUiBasePos();
}

void ScreenBehaviour::_SetControllerUiBasePos() {
    auto* own = gameObject().GetComponent<RectTransform>();
    if (!own) return;
    const Vec2 size = own->size();
    const float ratio = Define::GAME_AREA_MAX_Y / Define::GAME_AREA_FIX_X;
    // Caps the height at the game area's proportions. Were the ratio 1.5, a 400 x 800 rectangle
    // would give 600 and put the stick at y 140 - 300 = -160, while 400 x 500 would keep its 500.
    const float h = size.y / size.x > ratio ? ratio * size.x : size.y;
    controllerUi.Get<RectTransform>().anchoredPosition({0.0f, 140.0f - 0.5f * h});
    ControllerUiBehaviour& stick = controllerUi.Get<ControllerUiBehaviour>();
    stick.SetTopSpPos(0.0f);
    // The mode can change with the finger already down, so the held state is read from the pointer
    // and not assumed.
    stick.SetHeld(Input::GetPointer());
}
