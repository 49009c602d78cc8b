#pragma once
// A picture cut from a texture, with the point it hangs from (pivot) and its scale in
// texels per world unit.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

struct Sprite {
    TextureHandle texture;
    RectI rect;                   // texels in the texture, origin top-left
    Vec2 pivot{0.5f, 0.5f};       // fraction of the rect, from its bottom-left corner
    float pixelsPerUnit = 16.0f;  // texels per world unit
    std::string name;

    // Size in world units at scale 1.
    Vec2 WorldSize() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
};

using SpriteHandle = std::shared_ptr<const Sprite>;
