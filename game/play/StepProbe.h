#pragma once
// Whether the character stands before a step it could jump onto: asks the physics world
// what lies beside and above the character, so it holds for any stage piece.

#include "engine/core/Math.h"

class PhysicsWorld2D;

class StepProbe {
public:
    // Half the character's collider width, and how far beyond it the step is looked for
    // (world units); the highest step a jump clears is one block.
    static constexpr float _HALF_WIDTH = 0.4f;
    static constexpr float _REACH = 0.3f;

    // True when, for a character with its feet at `feet` (world units) facing `dir` (-1 left,
    // +1 right), the block right ahead at foot height is solid, the two cells above that block
    // are open (room to stand on it) and so is the cell above the character's head (room to
    // rise). Triggers (needles, doors) and bodies that move are not solid.
    static bool IsJumpableStep(const PhysicsWorld2D& world, Vec2 feet, float dir);

    // Whether a solid, unmoving collider lies at the world point.
    static bool IsSolid(const PhysicsWorld2D& world, Vec2 point);
};
