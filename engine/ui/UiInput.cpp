/*
 * Turns pointer input into pressed looks and clicks along one path: Raycast finds the top graphic
 * and ButtonOf climbs to its button. BeforeUpdate fixes the capture answer for the frame, and
 * FrameUpdate later handles press, hold and release, with pressed_ carrying the button between
 * frames. Canvases and buttons are held as plain pointers, so Remove and Forget must be called
 * before they die.
 */
#include "engine/ui/UiInput.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace {

bool IsPointerOverUiInActiveScene(int fingerId) {
    Scene* scene = SceneManager::Instance().ActiveScene();
    const UiInput* input = scene ? scene->FindSystem<UiInput>() : nullptr;
    return input && input->IsPointerOverUi(fingerId);
}

}  // namespace

UiInput::UiInput(Scene&) { InstallPointerOverUiTest(); }

void UiInput::InstallPointerOverUiTest() { Input::SetPointerOverUiTest(IsPointerOverUiInActiveScene); }

void UiInput::Add(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiInput::Remove(Canvas& canvas) { canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end()); }

void UiInput::Forget(const Button& button) {
    if (pressed_ == &button) pressed_ = nullptr;
}

std::vector<Canvas*> UiInput::CanvasesTopFirst() const {
    std::vector<Canvas*> order = canvases_;
    // Drawn in ascending sorting order, equal ones in the order added; the last drawn is on top.
    std::stable_sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    // Reversing the stable order also puts the later added of two equal canvases first: orders 0,
    // 5, 5 give the third, the second, the first.
    std::reverse(order.begin(), order.end());
    return order;
}

Graphic* UiInput::Raycast(Vec2 screenPx) const {
    for (const Canvas* canvas : CanvasesTopFirst()) {
        if (Graphic* hit = canvas->Raycast(screenPx)) return hit;
    }
    return nullptr;
}

Button* UiInput::ButtonOf(const Graphic* graphic) {
    if (!graphic) return nullptr;
    for (GameObject* o = &graphic->gameObject(); o; o = o->parent()) {
        if (auto* button = o->GetComponent<Button>()) return button;
        // Checked after the button, so a button on the canvas object itself still counts, but
        // nothing above the canvas does.
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

void UiInput::BeforeUpdate() {
    capturedByUi_ = Input::TouchCount() > 0 && Raycast(Input::PointerPosition()) != nullptr;
}

bool UiInput::IsPointerOverUi(int fingerId) const { return fingerId == 0 && capturedByUi_; }

void UiInput::FrameUpdate() {
    const Vec2 at = Input::PointerPosition();
    // Press comes before Release, so a tap that goes down and up within one frame still clicks.
    if (Input::GetPointerDown()) Press(at);
    if (pressed_ && Input::GetPointer()) pressed_->SetPressed(ButtonOf(Raycast(at)) == pressed_ && pressed_->IsInteractableNow());
    if (Input::GetPointerUp()) Release(at);
}

void UiInput::Press(Vec2 screenPx) {
    if (pressed_) pressed_->SetPressed(false);
    pressed_ = ButtonOf(Raycast(screenPx));
}

void UiInput::Release(Vec2 screenPx) {
    Button* button = pressed_;
    // Cleared before Click, whose listeners may start anything, even the removal of this button;
    // it is not touched after the click.
    pressed_ = nullptr;
    if (!button) return;
    button->SetPressed(false);
    if (ButtonOf(Raycast(screenPx)) == button) button->Click();
}
