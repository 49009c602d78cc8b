/*
 * Holds a box's settings and derives from them both the polygon for the physics fixture and the
 * answer to point queries. Each setter stores its value before ShapeChanged, because the rebuild
 * reads the settings back.
 */
#include "engine/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

namespace {
// Box2D welds polygon corners closer than about 0.005 units; keep boxes clear of that.
constexpr float kMinSide = 0.02f;
}  // namespace

BoxCollider2D::BoxCollider2D() : BoxCollider2D(Def{}) {}

BoxCollider2D::BoxCollider2D(const Def& def) : def_(def) {}

void BoxCollider2D::size(Vec2 worldUnits) {
    def_.size = worldUnits;
    ShapeChanged();
}

void BoxCollider2D::offset(Vec2 worldUnits) {
    def_.offset = worldUnits;
    ShapeChanged();
}

void BoxCollider2D::isTrigger(bool trigger) {
    def_.isTrigger = trigger;
    ShapeChanged();
}

void BoxCollider2D::friction(float coefficient) {
    def_.friction = coefficient;
    ShapeChanged();
}

std::vector<Collider2D::Shape> BoxCollider2D::Shapes() const {
    // A negative size counts as its absolute value and a tiny one is raised: size (0, -2) gives
    // half sides 0.01 and 1.
    const float hx = std::max(std::fabs(def_.size.x), kMinSide) * 0.5f;
    const float hy = std::max(std::fabs(def_.size.y), kMinSide) * 0.5f;
    const Vec2 c = def_.offset;
    Shape box;
    // Counter-clockwise from the bottom left, as Shape requires.
    box.points = {{c.x - hx, c.y - hy}, {c.x + hx, c.y - hy}, {c.x + hx, c.y + hy}, {c.x - hx, c.y + hy}};
    return {box};
}

bool BoxCollider2D::ContainsLocalPoint(Vec2 local) const {
    const Vec2 d = local - def_.offset;
    return std::fabs(d.x) <= std::fabs(def_.size.x) * 0.5f && std::fabs(d.y) <= std::fabs(def_.size.y) * 0.5f;
}
