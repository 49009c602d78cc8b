/*
 * Places a sprite, or a plain rectangle when it has none, from its object's transform. Attaching
 * enters it in the scene's RenderWorld, activity changes wake it or put it to sleep there, and
 * detaching takes it out. The world asks for bounds, depth and visibility to choose and order what
 * it draws, then calls DrawWorld, which repeats the size and pivot arithmetic of the bounds in
 * pixels.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteSheet.h"

SpriteRenderer::~SpriteRenderer() = default;

void SpriteRenderer::AttachedToScene() {
    // isStatic is read only here, so changing it while attached does not move the drawable between
    // the grid and the moving list.
    gameObject().scene()->System<RenderWorld>().Add(*this, isStatic, gameObject().activeInHierarchy());
}

void SpriteRenderer::HierarchyActiveChanged(bool active) {
    Scene* scene = gameObject().scene();
    if (auto* world = scene ? scene->FindSystem<RenderWorld>() : nullptr) world->SetAwake(*this, active);
}

void SpriteRenderer::DetachFromScene() {
    if (auto* world = gameObject().scene()->FindSystem<RenderWorld>()) world->Remove(*this);
}

bool SpriteRenderer::IsVisible() const { return enabled && color.a > 0.0f && gameObject().activeInHierarchy(); }

RectF SpriteRenderer::WorldBounds() const {
    const Vec2 base = sprite ? sprite->WorldSize() : size;
    const Vec3 scale = transform().lossyScale();
    const float w = base.x * std::fabs(scale.x);
    const float h = base.y * std::fabs(scale.y);
    const Vec3 p = transform().drawnPosition();
    const Vec2 pivot = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
    if (std::fmod(std::fabs(transform().rotationZ()), 360.0f) == 0.0f) {
        // Mirroring turns the picture over about its pivot: with pivot 0.25, width 4 and a
        // negative scale, the left edge lies 3 units left of the position instead of 1.
        const float px = scale.x < 0 ? 1.0f - pivot.x : pivot.x;
        const float py = scale.y < 0 ? 1.0f - pivot.y : pivot.y;
        return {p.x - px * w, p.y - py * h, w, h};
    }
    // The diagonal is the farthest a corner can be from a pivot inside the rectangle: 3 by 4 gives
    // r = 5 and a 10 by 10 square.
    const float r = std::sqrt(w * w + h * h);  // any rotation about the pivot stays inside this square
    return {p.x - r, p.y - r, 2 * r, 2 * r};
}

float SpriteRenderer::DrawZ() const { return transform().position().z; }

void SpriteRenderer::DrawWorld(RenderDevice& device, const Camera& camera, Vec2 screen) const {
    const SpriteHandle drawn = sprite ? sprite : SpriteSheets::White();
    const Vec2 base = sprite ? drawn->WorldSize() : size;
    const Vec3 scale = transform().lossyScale();
    // Pixels per world unit, from the height alone and used for both axes: 720 pixels at
    // orthographicSize 5 give 72.
    const float unitPx = camera.PixelRect(screen).h / (2.0f * camera.orthographicSize);
    const float w = base.x * std::fabs(scale.x) * unitPx;
    const float h = base.y * std::fabs(scale.y) * unitPx;
    const bool flipX = scale.x < 0;
    const bool flipY = scale.y < 0;
    const Vec2 pivot = sprite ? drawn->pivot : Vec2{0.5f, 0.5f};
    const float px = flipX ? 1.0f - pivot.x : pivot.x;
    const float py = flipY ? 1.0f - pivot.y : pivot.y;
    const Vec2 at = camera.WorldToScreenPoint(transform().drawnPosition(), screen);
    TextureQuad quad;
    quad.texture = drawn->texture.get();
    quad.source = drawn->rect;
    quad.destination = {at.x - px * w, at.y - py * h, w, h};
    quad.pivot = at;
    quad.rotation = transform().rotationZ();
    quad.flipX = flipX;
    quad.flipY = flipY;
    quad.tint = color;
    device.Draw(quad);
}
