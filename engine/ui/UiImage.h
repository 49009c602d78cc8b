#pragma once
// A UI picture: a sprite stretched over its rectangle, or without a sprite a plain rectangle
// of its colour. (Named UiImage because Image is the engine's picture in memory.)
//
// With a slice set it is drawn as a 9-slice, the way pixel-art frames are: the sprite's
// border texels (corners and edges) keep one size on screen, `texelSize` canvas units per
// texel, rounded to whole screen pixels (at least 1) so every texel has the same size and the
// frame stays crisp at any scale; edges stretch along their length and the centre fills the
// rest. A rectangle smaller than its two borders shrinks them in proportion.

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

// The border of a sliced sprite, texels on each side, and the size of one texel.
struct UiSlice {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
    float texelSize = 0.0f;  // canvas units per texel; 0: not sliced

    static UiSlice Uniform(int border, float texelSize) { return {border, border, border, border, texelSize}; }
    bool on() const { return texelSize > 0.0f; }
    // Screen pixels per texel at `unitPx` pixels per canvas unit.
    int TexelPx(float unitPx) const;
};

class UiImage : public Graphic {
public:
    UiImage() = default;
    explicit UiImage(SpriteHandle picture) : sprite(std::move(picture)) {}
    UiImage(SpriteHandle picture, UiSlice border) : sprite(std::move(picture)), slice(border) {}

    SpriteHandle sprite;  // shared; nullptr: a plain rectangle of `color`
    UiSlice slice;        // drawn as a 9-slice when on

protected:
    void DrawGraphic(RenderDevice& device, const RectF& screenRect, float unitPx, Color tint) override;

private:
    void DrawSliced(RenderDevice& device, const RectF& screenRect, float unitPx, Color tint) const;
};
