#pragma once
// Base of everything a canvas draws (images, texture images, labels): a colour, whether the
// pointer can hit it, and drawing into the screen rectangle of its object's RectTransform.

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/RenderDevice.h"

class RectTransform;

class Graphic : public Component {
public:
    ~Graphic() override = default;

    Color color;                // multiplies what is drawn; its opacity can be set
    // The pointer hits it: it takes clicks and blocks what lies below. Off by default (a label,
    // a picture); a button's target graphic is one, and what must block presses opts in.
    bool raycastTarget = false;
    bool enabled = true;        // neither drawn nor hit when false

    // The RectTransform on the same object (nullptr without one: then it fills its parent).
    RectTransform* rectTransform() const;

    // A multiplier over `color` for a button's pressed and disabled looks (white: none).
    Color lookTint() const { return lookTint_; }
    void lookTint(Color tint) { lookTint_ = tint; }

    // Draws it into `screenRect` (pixels); `unitPx` is screen pixels per canvas unit at this
    // object, its scale included. Nothing is drawn when its colour is fully transparent.
    void Draw(RenderDevice& device, const RectF& screenRect, float unitPx);
    // The rectangle as Draw hands it on: each edge on the nearest whole pixel.
    static RectF SnapToPixels(const RectF& screenRect);

protected:
    Graphic() = default;
    // Draws with `tint` = color x lookTint.
    virtual void DrawGraphic(RenderDevice& device, const RectF& screenRect, float unitPx, Color tint) = 0;

private:
    Color lookTint_;
};
