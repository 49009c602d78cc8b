#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

void Graphic::Draw(RenderDevice& device, const RectF& screenRect, float unitPx) {
    const Color tint = color * lookTint_;
    if (tint.a <= 0.0f) return;
    DrawGraphic(device, screenRect, unitPx, tint);
}
