/*
 * Works out routes from the grid alone, without keeping state. Next picks one move from the cells
 * around a stand cell, Follow repeats it until the walk commits or sticks, and StandCellsToward
 * starts that walk at FirstLanding. CellAt and CellCentre convert between cells and piece-local
 * points.
 */
#include "game/stage/StageRoute.h"

#include <cmath>

#include "game/stage/StagePiece.h"

namespace {

using Cell = StagePiece::Cell;
constexpr int kCentreLeft = StagePiece::kWidth / 2 - 1;
constexpr int kCentreRight = StagePiece::kWidth / 2;

bool InColumns(int col) { return col >= 0 && col < StagePiece::kWidth; }
// The column test is needed because At reads Empty beyond the sides. Rows below the grid stay
// Empty and so count as air.
bool Block(const StagePiece& p, int col, int row) { return !InColumns(col) || p.At(col, row) == Cell::Block; }
// A cell a falling character passes without anything happening.
bool Plain(const StagePiece& p, int col, int row) {
    const Cell c = p.At(col, row);
    return InColumns(col) && (c == Cell::Empty || c == Cell::Decoration || c == Cell::Start);
}

}  // namespace

// The order of the tests matters: each case relies on the earlier ones having failed, so by the
// gap search both (n, f) and (n, f + 1) are known to be free of blocks.
StageMove StageRoute::Next(const StagePiece& p, int c, int f, int s) {
    const int n = c + s;
    if (!InColumns(n)) return {StageMove::Stuck, c, f};
    if (Block(p, n, f)) {
        // Two free cells are needed above the step and also above the present stand cell, where
        // the jump rises.
        if (!Block(p, n, f - 1) && !Block(p, n, f - 2) && !Block(p, c, f - 1) && !Block(p, c, f - 2)) {
            return {StageMove::JumpUp, n, f - 1};
        }
        return {StageMove::Stuck, c, f};
    }
    if (Block(p, n, f + 1)) return {StageMove::Walk, n, f};
    // The nearest ground decides. If its jump lacks head room the result is Stuck, even when
    // farther ground could be reached.
    for (int k = 2; k <= 4; ++k) {
        const int t = c + k * s;
        if (!InColumns(t)) break;
        int feet;
        if (Block(p, t, f + 1) && !Block(p, t, f)) {
            feet = f;
        } else if (Block(p, t, f) && !Block(p, t, f - 1)) {
            feet = f - 1;
        } else {
            continue;
        }
        // Only the columns strictly between are tested: from column 5 heading right with k = 3,
        // these are 6 and 7.
        for (int j = 1; j < k; ++j) {
            for (int r = f - 2; r <= f; ++r) {
                if (Block(p, c + j * s, r)) return {StageMove::Stuck, c, f};
            }
        }
        return {StageMove::JumpAcross, t, feet};
    }
    // With f = 4, a block in row 6 gives feet in row 5 and one in row 7 gives feet in row 6.
    // Anything deeper, or a needle or trigger on the way, becomes a Commit.
    for (int drop = 1; drop <= 2; ++drop) {
        if (!Plain(p, n, f + drop)) break;
        if (Block(p, n, f + drop + 1)) return {StageMove::StepDown, n, f + drop};
    }
    return {StageMove::Commit, n, f};
}

// `side` must be -1 or +1; with 0 a Walk would lead back to the same cell forever.
StageRoute::Walk StageRoute::Follow(const StagePiece& p, int col, int row, int side) {
    Walk walk{{{col, row}}, {StageMove::Stuck, col, row}};
    // Every move but Commit and Stuck changes the column by at least one toward `side`, so
    // the walk ends within the grid's width.
    for (;;) {
        const StageMove m = Next(p, col, row, side);
        if (m.kind == StageMove::Commit || m.kind == StageMove::Stuck) {
            walk.end = m;
            return walk;
        }
        col = m.col;
        row = m.row;
        walk.cells.emplace_back(col, row);
    }
}

bool StageRoute::FirstLanding(const StagePiece& p, int& col, int& row) {
    const int s = p.startRow();
    if (p.category() == 0) {
        col = kCentreRight;
        row = s;
        return !Block(p, col, row) && Block(p, col, row + 1);
    }
    // Both centre columns are scanned together, and the higher block stops the fall. If both have
    // one in the same row, the right column wins.
    for (int r = s; r < p.rows(); ++r) {
        const bool left = p.At(kCentreLeft, r) == Cell::Block;
        const bool right = p.At(kCentreRight, r) == Cell::Block;
        if (left || right) {
            if (r == s) return false;  // the start point sits inside the rock
            col = right ? kCentreRight : kCentreLeft;
            row = r - 1;
            return true;
        }
        for (int c : {kCentreLeft, kCentreRight}) {
            if (!Plain(p, c, r)) return false;  // needles, a trigger or the diamond before any ground
        }
    }
    return false;
}

std::vector<std::pair<int, int>> StageRoute::StandCellsToward(const StagePiece& p, int side) {
    int col, row;
    if (!FirstLanding(p, col, row)) return {};
    return Follow(p, col, row, side).cells;
}

// Floor keeps negative points in the right cell: with the S in row 5, (-0.5, -1.5) gives column 8,
// row 7, where a plain cast would give column 9. The result may lie outside the grid.
void StageRoute::CellAt(const StagePiece& p, Vec2 local, int& col, int& row) {
    col = static_cast<int>(std::floor(local.x)) + StagePiece::kWidth / 2;
    row = p.startRow() - static_cast<int>(std::floor(local.y));
}

Vec2 StageRoute::CellCentre(const StagePiece& p, int col, int row) {
    return p.CellOffset(col, row) + Vec2(0.5f, 0.5f);
}
