/*
 * Forwards a body's settings, velocity and position to the scene's physics world once the
 * component is attached. Until then world_ is null: settings wait in def_, velocity in velocity_,
 * and position is read from and written to the object's transform.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld2D.h"

Rigidbody2D::Rigidbody2D() : Rigidbody2D(Def{}) {}

Rigidbody2D::Rigidbody2D(const Def& def) : def_(def) {}

Rigidbody2D::~Rigidbody2D() {
    // A component that was never attached has no world to leave.
    if (world_) world_->RemoveRigidbody(*this);
}

void Rigidbody2D::AttachedToScene() {
    world_ = &gameObject().scene()->System<PhysicsWorld2D>();
    world_->AddRigidbody(*this);
}

void Rigidbody2D::HierarchyActiveChanged(bool /*active*/) {
    if (world_) world_->RefreshEnabled(gameObject());
}

void Rigidbody2D::bodyType(BodyType type) {
    // def_ must change first: ApplySettings is handed only the component, not the new value.
    def_.type = type;
    if (world_) world_->ApplySettings(*this);
}

Vec2 Rigidbody2D::velocity() const { return world_ ? world_->Velocity(*this) : velocity_; }

void Rigidbody2D::velocity(Vec2 unitsPerSecond) {
    if (world_) {
        world_->Velocity(*this, unitsPerSecond);
    } else {
        velocity_ = unitsPerSecond;
    }
}

Vec2 Rigidbody2D::position() const { return world_ ? world_->Position(*this) : transform().position().xy(); }

void Rigidbody2D::position(Vec2 world) {
    if (world_) {
        world_->Position(*this, world);
    } else {
        // Only x and y change; the transform's own z is carried over.
        transform().position(Vec3(world, transform().position().z));
    }
}

void Rigidbody2D::gravityScale(float scale) {
    def_.gravityScale = scale;
    if (world_) world_->ApplySettings(*this);
}

void Rigidbody2D::fixedRotation(bool fixed) {
    def_.fixedRotation = fixed;
    if (world_) world_->ApplySettings(*this);
}

void Rigidbody2D::bullet(bool on) {
    def_.bullet = on;
    if (world_) world_->ApplySettings(*this);
}
