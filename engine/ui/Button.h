#pragma once
// A clickable UI element, on an object with a graphic (usually a UiImage). A click is the
// primary pointer going down over the button and going up over the same button; the click
// listeners run in the frame of the release (UiInput routes the pointer). While the pointer
// that went down on it is held over it, the target graphic shows the pressed look; while it
// is not interactable, the disabled look. A button whose target is a UiImage may also change
// its sprite for the pressed look (a pixel frame's pressed face). Graphics on child objects (a label) belong to the
// button: pointing at them is pointing at it.

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiEvent.h"

class Graphic;

// Multipliers over the target graphic's colour for each look.
struct ButtonColors {
    Color normal{1, 1, 1, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};    // darkened
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

// Sprites of a UiImage target for the looks; without a pressed one the sprite never changes.
struct ButtonSprites {
    SpriteHandle normal;   // also the disabled look's
    SpriteHandle pressed;
};

class Button : public Component {
public:
    Button() = default;
    ~Button() override;

    UiEvent onClick;
    ButtonColors colors;
    ButtonSprites sprites;

    // A button that is not interactable still takes the pointer (it blocks), but never clicks.
    bool interactable() const { return interactable_; }
    void interactable(bool on) { interactable_ = on; }
    // The graphic that shows the looks: by default the first graphic on the same object.
    // One set explicitly must live on this object or below it. It takes the pointer: the
    // button makes it a raycast target when it joins the scene and when it is set.
    Graphic* targetGraphic() const;
    void targetGraphic(Graphic* graphic);

    // True while the pointer that went down on it is held over it.
    bool isPressed() const { return pressed_; }
    // Interactable, and its object active and not destroyed.
    bool IsInteractableNow() const;

    // --- pointer routing (UiInput) ---
    void SetPressed(bool pressedAndOver) { pressed_ = pressedAndOver; }
    // Calls the click listeners when it is interactable now.
    void Click();
    // Gives the target graphic the look for the current state (the canvas does it as it draws).
    void ApplyLook();

private:
    void AttachedToScene() override;
    void DetachFromScene() override { EndPress(); }
    void EndPress();

    bool interactable_ = true;
    bool pressed_ = false;
    Graphic* target_ = nullptr;
};
