#include "engine/ui/UiImage.h"

void UiImage::DrawGraphic(RenderDevice& device, const RectF& screenRect, float, Color tint) {
    if (!sprite || !sprite->texture) {
        device.Fill(screenRect, tint);
        return;
    }
    TextureQuad quad;
    quad.texture = sprite->texture.get();
    quad.source = sprite->rect;
    quad.destination = screenRect;
    quad.pivot = {screenRect.x, screenRect.y};
    quad.tint = tint;
    device.Draw(quad);
}
