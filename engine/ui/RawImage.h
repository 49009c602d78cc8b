#pragma once
// A UI texture image: shows a whole texture (or a part of it) stretched over its rectangle,
// for pictures made at run time such as video frames. Draws nothing without a texture.

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

class RawImage : public Graphic {
public:
    RawImage() = default;

    TextureHandle texture;   // shared; may be replaced or updated at any time
    RectF uvRect{0, 0, 1, 1};  // the part shown, fractions of the texture from its bottom-left

protected:
    void DrawGraphic(RenderDevice& device, const RectF& screenRect, float unitPx, Color tint) override;
};
