#pragma once
// A UI picture: a sprite stretched over its rectangle, or without a sprite a plain rectangle
// of its colour. (Named UiImage because Image is the engine's picture in memory.)

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

class UiImage : public Graphic {
public:
    UiImage() = default;
    explicit UiImage(SpriteHandle picture) : sprite(std::move(picture)) {}

    SpriteHandle sprite;  // shared; nullptr: a plain rectangle of `color`

protected:
    void DrawGraphic(RenderDevice& device, const RectF& screenRect, float unitPx, Color tint) override;
};
