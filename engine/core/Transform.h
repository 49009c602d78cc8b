#pragma once
// Position, rotation about z and scale of a scene object, local to its parent.
// World values are derived through the parent chain (2D affine in x/y, z added).
//
// Drawing between physics steps: game logic reads and writes position(), where the physics
// steps leave a body. Drawing reads drawnPosition(), which lies between where the body's last
// two steps left it (Time::FixedAlpha()), so motion is even at any frame rate. Any direct set
// of the position drops the blend, so a teleport is drawn at its new place at once.

#include "engine/core/Math.h"

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    // Local values, relative to the parent (world units, degrees counter-clockwise).
    Vec3 localPosition() const { return localPosition_; }
    void localPosition(Vec3 p) {
        localPosition_ = p;
        stepLag_ = {};
    }
    float localRotationZ() const { return localRotationZ_; }
    void localRotationZ(float degrees) { localRotationZ_ = degrees; }
    Vec3 localScale() const { return localScale_; }
    void localScale(Vec3 s) { localScale_ = s; }

    // World values.
    Vec3 position() const;
    void position(Vec3 world);
    float rotationZ() const;
    void rotationZ(float worldDegrees);
    // Product of the scales along the parent chain (ignores shear from rotated parents).
    Vec3 lossyScale() const;

    // The world position the object is drawn at: position() moved back along the last
    // physics step of it and of its parents by the part of the next step not yet reached,
    // stepLag x (1 - Time::FixedAlpha()). Equal to position() for what physics does not move.
    Vec3 drawnPosition() const;
    // World units (x, y) from where the last physics step left this object back to where that
    // step began. The physics sets it after each step; setting the position clears it.
    Vec2 stepLag() const { return stepLag_; }
    void stepLag(Vec2 worldUnits) { stepLag_ = worldUnits; }

    // Rotates about the world z axis by `degrees`.
    void RotateZ(float degrees) { localRotationZ_ += degrees; }

    // Maps a point in this transform's local space to world space, and back.
    Vec3 LocalToWorld(Vec3 local) const;
    Vec3 WorldToLocal(Vec3 world) const;

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

private:
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0, sz = 1;
        Vec3 Apply(Vec3 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty, p.z * sz + tz}; }
    };
    Affine WorldMatrix() const;
    Affine LocalMatrix() const;

    GameObject& owner_;
    Vec3 localPosition_;
    float localRotationZ_ = 0.0f;
    Vec3 localScale_{1, 1, 1};
    Vec2 stepLag_;
};
