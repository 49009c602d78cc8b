#pragma once
// Something a camera draws in the world: a sprite, a particle emitter, ... The render world
// culls it by its bounds and layer and draws far to near by its z.

#include <cstddef>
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
    friend class RenderWorld;
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
    std::uint64_t drawOrder_;
    // The render world's bookkeeping: where it is in the list of moving drawables that it
    // tests each frame (kNoSlot when static, asleep or not added), and the last pass that took it.
    std::size_t slot_ = kNoSlot;
    std::uint64_t collected_ = 0;
    bool added_ = false;
    bool static_ = false;
    bool awake_ = true;
};
