/*
 * Registers a collider with its scene's physics world on attachment, then forwards shape changes,
 * activity changes and point queries there. Until then world_ is null: changes are skipped, point
 * queries answer false, and the destructor has nothing to remove.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

Collider2D::~Collider2D() {
    if (world_) world_->RemoveCollider(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return gameObject().GetComponent<Rigidbody2D>(); }

bool Collider2D::OverlapPoint(Vec2 world) const { return world_ && world_->ColliderOverlapsPoint(*this, world); }

void Collider2D::ShapeChanged() {
    if (world_) world_->RebuildCollider(*this);
}

void Collider2D::AttachedToScene() {
    world_ = &gameObject().scene()->System<PhysicsWorld2D>();
    world_->AddCollider(*this);
}

void Collider2D::HierarchyActiveChanged(bool /*active*/) {
    if (world_) world_->RefreshEnabled(gameObject());
}
