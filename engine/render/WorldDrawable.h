#pragma once
// Something a camera draws in the world: a sprite, a particle emitter, ... The render world
// culls it by its bounds and layer and draws far to near by its z.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

class Camera;

class WorldDrawable {
public:
    virtual ~WorldDrawable() = default;
    // World rectangle it may cover (x, y of the bottom-left corner, width, height).
    virtual RectF WorldBounds() const = 0;
    // World z: of two drawables the one with the smaller z is drawn later (nearer).
    virtual float DrawZ() const = 0;
    virtual int DrawLayer() const = 0;
    virtual bool IsVisible() const = 0;
    // Draws itself as `camera` sees it on a screen of `screen` pixels.
    virtual void DrawWorld(RenderDevice& device, const Camera& camera, Vec2 screen) const = 0;
    // Creation order, for a stable order among equal z.
    std::uint64_t drawOrder() const { return drawOrder_; }

protected:
    WorldDrawable();

private:
    std::uint64_t drawOrder_;
};
