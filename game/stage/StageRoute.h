#pragma once
// The moves a route may ask of the character on a piece's grid (walk, jump up one block, jump
// a gap, step down, and the committing fall), shared by the content check and the bots.
//
// Conventions: rows are counted from the top of the grid (row index grows downward), columns
// 0..17 from the left; the centre line lies between columns 8 and 9. A stand cell (col, row)
// is a cell that is not a block with a block right below it: the character's feet are in that
// row. A side is -1 (left) or +1 (right). Cells outside the grid's columns count as walls,
// cells below its last row as air. Only '#' is solid; needles, the diamond and the triggers
// are not ground.
//
// Standing at (c, F), heading to side s:
//   Walk       (c+s, F) free, (c+s, F+1) a block                       -> (c+s, F)
//   JumpUp     (c+s, F) a block; (c+s, F-1), (c+s, F-2), (c, F-1), (c, F-2) free -> (c+s, F-1)
//   JumpAcross (c+s, F+1) free; for the smallest k in 2..4 there is ground at c+k*s, level
//              ((c+k*s, F+1) a block, (c+k*s, F) free) or one higher ((c+k*s, F) a block,
//              (c+k*s, F-1) free), and rows F, F-1, F-2 are free strictly between -> there
//   StepDown   no ground within k <= 4, and falling down column c+s through plain cells lands
//              on a block at F+2 or F+3                               -> (c+s, F+1 or F+2)
//   Commit     no ground within k <= 4 and no step down: the character walks off and falls
//              down column c+s from row F (the move's cell is (c+s, F))
//   Stuck      a wall that JumpUp cannot climb, or a gap whose jump has no head room
//
// World units: one cell is one unit; piece-local points are relative to the start point
// (x right, y up), as StagePiece::CellOffset.

#include <utility>
#include <vector>

#include "engine/core/Math.h"

class StagePiece;

struct StageMove {
    enum Kind { Walk, JumpUp, JumpAcross, StepDown, Commit, Stuck } kind;
    int col;  // where the feet end; for Commit the column it falls down (row: where the fall starts)
    int row;
};

class StageRoute {
public:
    // The stand cells met toward one side from a first stand cell up to the commitment (the
    // first cell included), in order, and the move that ended the walk (Commit or Stuck).
    struct Walk {
        std::vector<std::pair<int, int>> cells;
        StageMove end;
    };

    // The move from stand cell (col, row) toward `side`, per the rules above.
    static StageMove Next(const StagePiece& piece, int col, int row, int side);
    // Moves toward `side` from stand cell (col, row) until a Commit or Stuck.
    static Walk Follow(const StagePiece& piece, int col, int row, int side);
    // The first stand cell under the start point: a START piece's start point itself (column 9,
    // when it stands on ground); on other pieces the character falls down the centre (columns
    // 8 and 9) onto the first block. False when no block stops that fall first (or none is under
    // a START piece's start point).
    static bool FirstLanding(const StagePiece& piece, int& col, int& row);
    // Every stand cell visited toward `side` from the first landing up to the commitment (the
    // first landing included), in order; empty without a first landing.
    static std::vector<std::pair<int, int>> StandCellsToward(const StagePiece& piece, int side);
    // The grid cell holding a piece-local point (world units relative to the start point).
    static void CellAt(const StagePiece& piece, Vec2 local, int& col, int& row);
    // The centre of a grid cell as a piece-local point.
    static Vec2 CellCentre(const StagePiece& piece, int col, int row);
};
