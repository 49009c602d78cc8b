/*
 * Answers both questions with point tests that leave the physics world unchanged.
 */
#include "game/play/StepProbe.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"

bool StepProbe::IsSolid(const PhysicsWorld2D& world, Vec2 point) {
    const Collider2D* hit = world.OverlapPoint(point);
    return hit && !hit->isTrigger() && !hit->attachedRigidbody();
}

bool StepProbe::IsJumpableStep(const PhysicsWorld2D& world, Vec2 feet, float dir) {
    // A dir of 0 counts as right.
    const float ahead = feet.x + (dir < 0.0f ? -1.0f : 1.0f) * (_HALF_WIDTH + _REACH);
    // For feet at (5, 2) facing right, x 5.7 must be solid at y 2.5 and open at 3.5 and 4.3, and x
    // 5 must be open at 4.3.
    return IsSolid(world, {ahead, feet.y + 0.5f}) && !IsSolid(world, {ahead, feet.y + 1.5f}) &&
           !IsSolid(world, {ahead, feet.y + 2.3f}) && !IsSolid(world, {feet.x, feet.y + 2.3f});
}
