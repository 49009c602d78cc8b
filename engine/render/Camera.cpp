/*
 * Converts between world units and screen pixels for an orthographic view, and keeps the camera
 * listed in the scene's RenderWorld while attached. The conversions rest on PixelRect, the
 * viewport in pixels, and WorldRect, the part of the world shown in it.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderWorld.h"

namespace {
Vec2 CurrentScreen() { return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }
}  // namespace

Camera::~Camera() = default;

void Camera::AttachedToScene() { gameObject().scene()->System<RenderWorld>().Add(*this); }

void Camera::DetachFromScene() {
    if (auto* world = gameObject().scene()->FindSystem<RenderWorld>()) world->Remove(*this);
}

RectF Camera::PixelRect(Vec2 screen) const {
    return {rect.x * screen.x, rect.y * screen.y, rect.w * screen.x, rect.h * screen.y};
}

float Camera::HalfWidth(Vec2 screen) const {
    const RectF px = PixelRect(screen);
    // The width follows the viewport's shape: size 5 in 1600 x 900 pixels gives 5 * 1600 / 900,
    // about 8.89. A viewport without height gives 0 rather than a division by zero.
    return px.h > 0 ? orthographicSize * px.w / px.h : 0.0f;
}

RectF Camera::WorldRect(Vec2 screen) const {
    const Vec3 c = transform().position();
    const float hw = HalfWidth(screen);
    return {c.x - hw, c.y - orthographicSize, 2 * hw, 2 * orthographicSize};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world, Vec2 screen) const {
    const RectF px = PixelRect(screen);
    const RectF w = WorldRect(screen);
    // A point at the camera's centre lies at fraction 0.5 both ways, so at pixel 800, 450 of a
    // full 1600 x 900 screen.
    return {px.x + (world.x - w.x) / w.w * px.w, px.y + (world.y - w.y) / w.h * px.h};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screenPx, Vec2 screen) const {
    const RectF px = PixelRect(screen);
    const RectF w = WorldRect(screen);
    // A pixel says nothing about depth, so z is the camera's own.
    return {w.x + (screenPx.x - px.x) / px.w * w.w, w.y + (screenPx.y - px.y) / px.h * w.h, transform().position().z};
}

Ray Camera::ScreenPointToRay(Vec2 screenPx, Vec2 screen) const {
    return {ScreenToWorldPoint(screenPx, screen), {0, 0, 1}};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const { return WorldToScreenPoint(world, CurrentScreen()); }
Vec3 Camera::ScreenToWorldPoint(Vec2 screenPx) const { return ScreenToWorldPoint(screenPx, CurrentScreen()); }
Ray Camera::ScreenPointToRay(Vec2 screenPx) const { return ScreenPointToRay(screenPx, CurrentScreen()); }
