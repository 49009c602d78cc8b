#pragma once
// Draws a sprite at its object's transform: pivot at the object's drawn position (between its
// last two physics steps when physics moves it, Transform::drawnPosition), rotated with it,
// scaled by its scale (a negative x scale mirrors it). Without a sprite it draws a plain
// rectangle of `size` world units. Of two sprites the one with the smaller world z is drawn
// later (nearer). Mark sprites that never move `isStatic`: they are kept in a grid so that
// drawing costs what is on screen, not what the scene holds.

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldDrawable.h"

class SpriteRenderer : public Component, public WorldDrawable {
public:
    ~SpriteRenderer() override;

    SpriteHandle sprite;
    Color color;                 // multiplies the sprite; its opacity can be set
    Vec2 size{1, 1};             // world units, used when there is no sprite
    int layer = 0;               // drawn by cameras whose culling mask has this bit
    bool isStatic = false;
    bool enabled = true;

    // World rectangle the sprite covers, enlarged to hold it at any rotation.
    RectF WorldBounds() const override;
    float DrawZ() const override;
    int DrawLayer() const override { return layer; }
    // Whether it is drawn at all (enabled, active, not fully transparent).
    bool IsVisible() const override;
    void DrawWorld(RenderDevice& device, const Camera& camera, Vec2 screen) const override;

private:
    void AttachedToScene() override;
    void DetachFromScene() override;
    void HierarchyActiveChanged(bool active) override;
};
