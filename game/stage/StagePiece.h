#pragma once
// A stage piece read from text: a grid of cells, one world unit each, 18 cells wide, placed
// so that its start point lies on the piece's grid position (StageManager::GetStartPos).
//
// File format (resources/Stages/<name>.stage):
//   # comment
//   piece 1 3         category (0 start, 1, 2, 3, 100 end) and number (the column)
//   look green        the piece's look: its tiles block_green and deco_green in
//                     Sprites/stage.sprite and its back wall wall_green in
//                     Sprites/wall.sprite (a name of a-z, 0-9 and _)
//   route R L         the safe side at each landing (L or R); none for end pieces
//   open              the sides may be told apart before the choice (level 1's start piece,
//                     which teaches openly); the content check's blind-choice rules skip it
//   grid              then the rows, top first, each 18 characters (no comments here):
//     .  empty        #  block           ^  needle         c  camera trigger
//     d  door trigger t  trigger tile    *  diamond        +  back decoration
//     S  the start point: the bottom edge of this cell's row at the piece's centre line
//        (the cell itself is empty; the row holds exactly one S)
//
// Cell (i, row) of the grid covers x in [centre - 9 + i, centre - 8 + i] and y in
// [start + (S row - row), start + (S row - row) + 1] in world units.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

class StagePiece {
public:
    static constexpr int kWidth = 18;

    enum class Cell : char {
        Empty = '.', Block = '#', Needle = '^', CameraTrigger = 'c', DoorTrigger = 'd',
        TriggerTile = 't', Diamond = '*', Decoration = '+', Start = 'S'
    };

    // Parses a piece; on a fault returns nothing and sets `error` to "line N: reason".
    static std::optional<StagePiece> Parse(std::string_view text, std::string& error);

    int category() const { return category_; }
    int number() const { return number_; }
    const std::string& look() const { return look_; }
    // The safe side at each landing: -1 left, +1 right.
    const std::vector<int>& route() const { return route_; }
    // The piece has the `open` line.
    bool open() const { return open_; }
    int rows() const { return static_cast<int>(grid_.size()); }
    Cell At(int column, int row) const;
    // The bottom-left corner of a cell relative to the start point, world units.
    Vec2 CellOffset(int column, int row) const;
    int startRow() const { return startRow_; }

private:
    int category_ = -1;
    int number_ = 0;
    std::string look_;
    std::vector<int> route_;
    bool open_ = false;
    std::vector<std::string> grid_;
    int startRow_ = -1;
};
