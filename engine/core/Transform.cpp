/*
 * Derives world values from local ones by walking up the parent chain on each call. Nothing is
 * cached, so a change to a parent shows at once and the cost grows with depth. Points go through a
 * matrix, while rotation and scale are simply added or multiplied along the chain.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

// Scales first, then rotates, then moves. At 90 degrees with scale (2, 1, 1), a is 0 and c is 2,
// so the point (1, 0) lands at (0, 2) before the move.
Transform::Affine Transform::LocalMatrix() const {
    const float r = localRotationZ_ * kDegToRad;
    const float cs = std::cos(r);
    const float sn = std::sin(r);
    Affine m;
    m.a = cs * localScale_.x;
    m.b = -sn * localScale_.y;
    m.c = sn * localScale_.x;
    m.d = cs * localScale_.y;
    m.tx = localPosition_.x;
    m.ty = localPosition_.y;
    m.tz = localPosition_.z;
    m.sz = localScale_.z;
    return m;
}

Transform::Affine Transform::WorldMatrix() const {
    const Affine local = LocalMatrix();
    const Transform* p = parent();
    if (!p) return local;
    // Parent times local, so a point passes through the local matrix first. Under an unrotated
    // parent at x 10 with scale 2, a local x of 3 becomes 16.
    const Affine pm = p->WorldMatrix();
    Affine m;
    m.a = pm.a * local.a + pm.b * local.c;
    m.b = pm.a * local.b + pm.b * local.d;
    m.c = pm.c * local.a + pm.d * local.c;
    m.d = pm.c * local.b + pm.d * local.d;
    m.tx = pm.a * local.tx + pm.b * local.ty + pm.tx;
    m.ty = pm.c * local.tx + pm.d * local.ty + pm.ty;
    m.tz = pm.sz * local.tz + pm.tz;
    m.sz = pm.sz * local.sz;
    return m;
}

Vec3 Transform::LocalToWorld(Vec3 local) const { return WorldMatrix().Apply(local); }

Vec3 Transform::WorldToLocal(Vec3 world) const {
    const Affine m = WorldMatrix();
    const float det = m.a * m.d - m.b * m.c;
    // A zero scale flattens space and leaves no inverse, so a default Vec3 is returned instead of
    // dividing by zero.
    if (det == 0.0f || m.sz == 0.0f) return {};
    const float x = world.x - m.tx;
    const float y = world.y - m.ty;
    return {(m.d * x - m.b * y) / det, (-m.c * x + m.a * y) / det, (world.z - m.tz) / m.sz};
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    // The parent's matrix is enough, as an object's own rotation and scale do not move its origin.
    return p ? p->LocalToWorld(localPosition_) : localPosition_;
}

void Transform::position(Vec3 world) {
    const Transform* p = parent();
    localPosition_ = p ? p->WorldToLocal(world) : world;
    stepLag_ = {};
}

Vec3 Transform::drawnPosition() const {
    Vec2 lag = stepLag_;
    for (const Transform* p = parent(); p; p = p->parent()) lag = lag + p->stepLag_;
    const Vec3 at = position();
    if (lag.x == 0.0f && lag.y == 0.0f) return at;
    // With a summed lag of -0.4 in x and an alpha of 0.25, the object is drawn 0.3 to the left of
    // position().
    const float behind = 1.0f - Time::FixedAlpha();
    return {at.x + lag.x * behind, at.y + lag.y * behind, at.z};
}

float Transform::rotationZ() const {
    const Transform* p = parent();
    return p ? p->rotationZ() + localRotationZ_ : localRotationZ_;
}

void Transform::rotationZ(float worldDegrees) {
    const Transform* p = parent();
    // Angles are not wrapped: a world angle of 30 under a parent at 90 is stored as -60.
    localRotationZ_ = p ? worldDegrees - p->rotationZ() : worldDegrees;
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    if (!p) return localScale_;
    const Vec3 ps = p->lossyScale();
    return {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
}
