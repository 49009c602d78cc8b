#pragma once
// A physics body for its object: moved by gravity, its velocity and contacts (Dynamic), by
// its velocity only (Kinematic), or not at all (Static). The object's colliders are its shapes.
//
// Lifetime: the body exists while the component is attached to a scene (it is made at
// attachment, at the object's world position and z-rotation) and goes with the component.
// Deactivating the object disables the body (no motion, no contacts, no triggers); activating
// it enables it again where its transform is.
//
// Each physics step of the scene's PhysicsWorld2D:
//  - before it, a body whose object's transform was moved by game code since the physics last
//    wrote it (world position or z-rotation differ) is teleported there; its velocity is kept;
//  - after it, dynamic and kinematic bodies write x and y back to the transform (z is kept),
//    and their z-rotation unless fixedRotation.
//
// Drawn between steps: game logic sees the body where the last step left it (the transform's
// position()); drawing shows it between its last two steps' positions, by the fraction of a
// step that game time has gone past the last one (Time::FixedAlpha(), Transform::drawnPosition),
// so it moves evenly on screen at any frame rate. A position set directly (position(), or the
// transform's) is drawn there at once, never blended from the old place: teleports snap. A
// disabled body, or one made static, is drawn where it is.
//
// Resting reads exactly 0: after each step, a dynamic body that touches a solid collider
// below it (a contact whose normal is within 45 degrees of straight up, with the body on top)
// and whose vertical speed left by the step is under kRestingSpeed gets a vertical speed of
// exactly 0.0f; the horizontal speed is untouched. The rule looks at the speed after the step,
// so a jump set before the step (vy of several units per second) is never cancelled, and a
// body falling onto the ground reads 0 from the step in which the contact stops it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class PhysicsWorld2D;

class Rigidbody2D : public Component {
public:
    enum class BodyType { Dynamic, Kinematic, Static };

    struct Def {
        BodyType type = BodyType::Dynamic;
        float gravityScale = 1.0f;   // times the world's gravity
        bool fixedRotation = false;  // true: contacts never turn the body
        bool bullet = false;         // continuous collision against moving bodies too
    };

    // Vertical speed (world units per second) under which a body resting on the ground is
    // snapped to exactly 0 after a step.
    static constexpr float kRestingSpeed = 0.01f;

    Rigidbody2D();
    explicit Rigidbody2D(const Def& def);
    ~Rigidbody2D() override;

    BodyType bodyType() const { return def_.type; }
    void bodyType(BodyType type);
    // World units per second. Reads what was set last, in this frame too, else what the last
    // step left. Ignored by static bodies. Linear damping is always 0.
    Vec2 velocity() const;
    void velocity(Vec2 unitsPerSecond);
    // The body's world position (world units). Setting it moves the body and the object's
    // transform at once (z kept), keeping the velocity.
    Vec2 position() const;
    void position(Vec2 world);
    float gravityScale() const { return def_.gravityScale; }
    void gravityScale(float scale);
    bool fixedRotation() const { return def_.fixedRotation; }
    void fixedRotation(bool fixed);
    // Bodies always get continuous collision against static colliders; a bullet gets it
    // against other moving bodies too.
    bool bullet() const { return def_.bullet; }
    void bullet(bool on);

private:
    friend class PhysicsWorld2D;
    void AttachedToScene() override;
    void HierarchyActiveChanged(bool active) override;

    Def def_;
    Vec2 velocity_;                    // held until the body exists
    PhysicsWorld2D* world_ = nullptr;  // the scene's, once attached
};
