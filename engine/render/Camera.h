#pragma once
// An orthographic camera: it shows the world around its object's x and y, `orthographicSize`
// world units above and below the centre, into a rectangle of the screen given in fractions
// (origin bottom-left). Cameras draw in order of `depth`, smallest first; each draws the
// sprites of the layers in its culling mask.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/RenderDevice.h"

struct Ray {
    Vec3 origin;
    Vec3 direction;
};

class Camera : public Component {
public:
    ~Camera() override;

    float orthographicSize = 5.0f;  // half the visible height, world units
    RectF rect{0, 0, 1, 1};         // viewport in screen fractions
    float depth = 0.0f;             // drawing order among cameras
    unsigned cullingMask = ~0u;     // layers drawn (bit n: layer n)
    bool clearWithColor = false;    // fill the viewport with `backgroundColor` first
    Color backgroundColor{0, 0, 0, 1};

    // The viewport in screen pixels for the screen size `screen`.
    RectF PixelRect(Vec2 screen) const;
    // Half the visible width, world units.
    float HalfWidth(Vec2 screen) const;
    // The visible world rectangle (x, y of its bottom-left corner, width, height).
    RectF WorldRect(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec3 world, Vec2 screen) const;
    Vec3 ScreenToWorldPoint(Vec2 screenPx, Vec2 screen) const;
    // The ray from the camera through a screen point: it starts on the camera's plane and
    // looks toward increasing z, so its x and y are the world point under the pixel.
    Ray ScreenPointToRay(Vec2 screenPx, Vec2 screen) const;

    // The same queries for the current screen size (Screen::Width/Height).
    Vec2 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec2 screenPx) const;
    Ray ScreenPointToRay(Vec2 screenPx) const;

private:
    void AttachedToScene() override;
    void DetachFromScene() override;
};
