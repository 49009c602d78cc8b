#pragma once
// The scene's 2D physics: owns the Box2D world of its bodies and colliders, steps it once per
// fixed step and hands the trigger contacts of the step to behaviours after it.
//
// Made on demand by scene.System<PhysicsWorld2D>() (a Rigidbody2D or collider attached to the
// scene does so) and destroyed with the scene, after its objects. Gravity (0, -9.81); bodies
// never sleep, so a moving trigger always meets a resting body.
//
// FixedStep, called by the frame loop after every FixedUpdate of the step:
//  1. transforms moved by game code are pushed to their bodies (see Rigidbody2D.h);
//  2. one Box2D step of `seconds` (8 velocity, 3 position iterations);
//  3. bodies write their transforms back, with the way back to where the step began for
//     drawing between steps (Transform::stepLag); resting bodies get vy = 0 exactly
//     (Rigidbody2D.h);
//  4. trigger enters recorded during the step are dispatched, in the order they began.
//
// Trigger enters: when a collider starts to overlap a trigger (at least one of the two is a
// trigger; one of them must be on a dynamic body), every active and enabled behaviour of the
// trigger's object hears OnTriggerEnter2D(other collider), then every one of the other
// object's hears OnTriggerEnter2D(trigger). Pairs are of colliders, not objects: an object
// with two colliders in a trigger is reported for each. A pair reports once while it overlaps
// (however many outline edges it touches), and again after it has separated (or been
// disabled, or its shape changed) and meets again. A pair is skipped when, by the
// time it is due, an earlier callback has destroyed or deactivated either object; an object
// destroyed or deactivated by a callback hears nothing more of the batch.

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"

class Collider2D;
class GameObject;
class Rigidbody2D;

class PhysicsWorld2D : public SceneSystem {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    explicit PhysicsWorld2D(Scene& scene);
    ~PhysicsWorld2D() override;
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    // One physics step of `seconds` of game time.
    void FixedStep(float seconds) override;

    // World units per second squared.
    Vec2 gravity() const;
    void gravity(Vec2 unitsPerSecondSquared);

    // The collider under the world point (world units) or nullptr. When several overlap: one
    // on a dynamic body first (the character), then a solid one before a trigger, then the
    // one made first. Colliders of inactive or destroyed objects are not seen.
    Collider2D* OverlapPoint(Vec2 world) const;

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    struct Impl;

    // Called by the components.
    void AddRigidbody(Rigidbody2D& rb);
    void RemoveRigidbody(Rigidbody2D& rb);
    void ApplySettings(Rigidbody2D& rb);
    Vec2 Velocity(const Rigidbody2D& rb) const;
    void Velocity(Rigidbody2D& rb, Vec2 v);
    Vec2 Position(const Rigidbody2D& rb) const;
    void Position(Rigidbody2D& rb, Vec2 world);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    void RebuildCollider(Collider2D& collider);
    bool ColliderOverlapsPoint(const Collider2D& collider, Vec2 world) const;
    // Enables or disables the object's body after a change of activation.
    void RefreshEnabled(GameObject& object);

    std::unique_ptr<Impl> impl_;
};
