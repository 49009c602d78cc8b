#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

void Graphic::Draw(RenderDevice& device, const RectF& screenRect, float unitPx) {
    const Color tint = color * lookTint_;
    if (tint.a <= 0.0f) return;
    DrawGraphic(device, SnapToPixels(screenRect), unitPx, tint);
}

RectF Graphic::SnapToPixels(const RectF& screenRect) {
    // Edges snap to whole pixels, each edge on its own: rectangles that share an edge (the
    // wipe's tiles) close without a gap or an overlap at any scale.
    const float x0 = std::round(screenRect.x);
    const float y0 = std::round(screenRect.y);
    return {x0, y0, std::round(screenRect.x + screenRect.w) - x0, std::round(screenRect.y + screenRect.h) - y0};
}
