#pragma once
// Base of the 2D colliders: shapes that belong to a physics body, block or trigger others,
// and answer point queries. Owned by its object like any component.
//
// A collider on an object with a Rigidbody2D is part of that body; on an object without one
// it is part of a static body that the scene's PhysicsWorld2D keeps for the object (moved
// with the object's transform, see Rigidbody2D.h for when transforms are read).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class PhysicsWorld2D;
class Rigidbody2D;

class Collider2D : public Component {
public:
    ~Collider2D() override;

    // A trigger (sensor) reports overlaps through OnTriggerEnter2D and pushes nothing.
    virtual bool isTrigger() const = 0;
    // Friction coefficient against other colliders (0: slides freely).
    virtual float friction() const = 0;

    // The Rigidbody2D of the same object, or nullptr when the collider is static.
    Rigidbody2D* attachedRigidbody() const;
    // True when the world point (world units) lies inside the collider or on its edge, at
    // the object's current transform. False while the object is inactive or destroyed.
    bool OverlapPoint(Vec2 world) const;

    // One shape in the object's frame (world units, rotated with the object, never scaled):
    // a convex polygon of 3 to 8 points counter-clockwise, or, with `loop`, a closed outline
    // with the solid on its left (outer boundaries counter-clockwise, holes clockwise).
    struct Shape {
        std::vector<Vec2> points;
        bool loop = false;
    };

protected:
    Collider2D() = default;
    // Derived colliders call this after any change of shape or material: the physics
    // fixtures are rebuilt at once (a trigger that still overlaps reports again).
    void ShapeChanged();

private:
    friend class PhysicsWorld2D;
    virtual std::vector<Shape> Shapes() const = 0;
    // `local` is in the object's frame, as for Shapes().
    virtual bool ContainsLocalPoint(Vec2 local) const = 0;
    void AttachedToScene() override;
    void HierarchyActiveChanged(bool active) override;

    PhysicsWorld2D* world_ = nullptr;  // the scene's, once attached
};
