#pragma once
// The solid unit blocks of a stage piece as one collider: the outline of their union, so that
// a box sliding across neighbouring blocks never catches on the seams between them.
//
// Put it on the piece's object (without a Rigidbody2D): the object's transform places the
// grid in the world. Friction is 0. Seams remain only where two separate grids touch.

#include <compare>
#include <vector>

#include "engine/physics/Collider2D.h"

class StaticBlockGrid : public Collider2D {
public:
    // Cell (x, y) is the unit square centred on (x, y) in the object's frame (world units).
    struct Cell {
        int x = 0;
        int y = 0;
        auto operator<=>(const Cell&) const = default;
    };

    // `cells` are the solid cells, in any order; duplicates are ignored. Fixed for the
    // grid's lifetime (a changed piece is a new grid).
    explicit StaticBlockGrid(std::vector<Cell> cells);

    // The solid cells, sorted and unique.
    const std::vector<Cell>& cells() const { return cells_; }
    bool IsSolid(Cell cell) const;
    // Closed outlines of the union in the object's frame (world units, corners at half
    // units): outer boundaries counter-clockwise, holes clockwise, so the solid is always on
    // the left of each edge; straight runs have no inner corners. Blocks that touch only at a
    // corner get separate outlines.
    const std::vector<std::vector<Vec2>>& loops() const { return loops_; }

    bool isTrigger() const override { return false; }
    float friction() const override { return 0.0f; }

private:
    void FillBox();
    std::vector<Shape> Shapes() const override;
    bool ContainsLocalPoint(Vec2 local) const override;

    std::vector<Cell> cells_;
    // The cells of the bounding box, row by row, for IsSolid at a glance; left empty when the
    // cells lie so far apart that the box would be many times their number (a binary search
    // of cells_ answers then).
    std::vector<bool> box_;
    Cell boxMin_;
    long long boxWidth_ = 0;
    long long boxHeight_ = 0;
    std::vector<std::vector<Vec2>> loops_;
};
