#pragma once
// A box collider: a rectangle aligned with its object's axes, solid or a trigger.

#include "engine/physics/Collider2D.h"

class BoxCollider2D : public Collider2D {
public:
    struct Def {
        Vec2 size{1.0f, 1.0f};  // world units, not scaled by the transform
        Vec2 offset{};          // centre relative to the object's position, world units
        bool isTrigger = false;
        float friction = 0.0f;  // 0: a character slides down walls instead of sticking
    };

    BoxCollider2D();
    explicit BoxCollider2D(const Def& def);

    // Setters take effect at once (the fixture is rebuilt).
    Vec2 size() const { return def_.size; }
    void size(Vec2 worldUnits);
    Vec2 offset() const { return def_.offset; }
    void offset(Vec2 worldUnits);
    bool isTrigger() const override { return def_.isTrigger; }
    void isTrigger(bool trigger);
    float friction() const override { return def_.friction; }
    void friction(float coefficient);

private:
    std::vector<Shape> Shapes() const override;
    bool ContainsLocalPoint(Vec2 local) const override;

    Def def_;
};
