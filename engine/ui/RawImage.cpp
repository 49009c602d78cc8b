/*
 * Turns a fractional part of a texture into a texel rectangle and draws it as one tinted quad
 * stretched over the screen rectangle.
 */
#include "engine/ui/RawImage.h"

#include <cmath>

void RawImage::DrawGraphic(RenderDevice& device, const RectF& screenRect, float, Color tint) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return;
    const float w = static_cast<float>(texture->width());
    // With h = 200, a uvRect of y 0 and h 0.25 starts at texel row 150: (1 - 0 - 0.25) * 200.
    const float h = static_cast<float>(texture->height());
    TextureQuad quad;
    quad.texture = texture.get();
    // Texels count from the top-left; uvRect from the bottom-left.
    quad.source = {static_cast<int>(std::lround(uvRect.x * w)),
                   static_cast<int>(std::lround((1.0f - uvRect.y - uvRect.h) * h)),
                   static_cast<int>(std::lround(uvRect.w * w)), static_cast<int>(std::lround(uvRect.h * h))};
    quad.destination = screenRect;
    quad.pivot = {screenRect.x, screenRect.y};
    quad.tint = tint;
    device.Draw(quad);
}
