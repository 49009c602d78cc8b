/*
 * Keeps the pressed state that pointer routing sets and turns it, with interactable_, into the
 * look of a target graphic. Leaving the scene or being destroyed ends a press and makes UiInput
 * forget the button.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInput.h"

Button::~Button() { EndPress(); }

void Button::EndPress() {
    // A press on it ends with it; nothing else is touched (its target may already be gone).
    pressed_ = false;
    if (Scene* scene = gameObject().scene()) {
        if (auto* input = scene->FindSystem<UiInput>()) input->Forget(*this);
    }
}

// Looked up on each call while no target is set, so null is possible and callers check for it.
Graphic* Button::targetGraphic() const { return target_ ? target_ : gameObject().GetComponent<Graphic>(); }

void Button::targetGraphic(Graphic* graphic) {
    target_ = graphic;
    if (graphic) graphic->raycastTarget = true;
}

void Button::AttachedToScene() {
    if (Graphic* graphic = targetGraphic()) graphic->raycastTarget = true;
}

bool Button::IsInteractableNow() const {
    return interactable_ && gameObject().activeInHierarchy() && !gameObject().isDestroyed();
}

void Button::Click() {
    if (IsInteractableNow()) onClick.Invoke();
}

void Button::ApplyLook() {
    Graphic* target = targetGraphic();
    if (!target) return;
    if (!interactable_) {
        target->lookTint(colors.disabled);
    } else {
        target->lookTint(pressed_ ? colors.pressed : colors.normal);
    }
    if (sprites.pressed) {
        // Without a pressed sprite the image is left alone; otherwise a disabled button shows the
        // normal one even while held.
        if (auto* image = dynamic_cast<UiImage*>(target)) image->sprite = pressed_ && interactable_ ? sprites.pressed : sprites.normal;
    }
}
