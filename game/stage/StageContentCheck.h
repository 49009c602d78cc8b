#pragma once
// Proves the stage content playable from the data alone:
//  - every depth of every level names a piece that exists, and every level has its start
//    piece (category 0, number = level) and ends on an end piece;
//  - a start piece's start point stands on ground; on every other piece the character falls
//    from the start point onto a platform or the diamond;
//  - every choice piece has exactly one safe route: following its route (run to the side,
//    fall straight down, repeat on each landing) passes a camera trigger and then a door,
//    and running to the other side at the first landing ends in needles;
//  - from every needle, the point 20 units higher over the piece's centre is open air above
//    the first platform (where a continue brings the character back);
//  - an end piece's diamond lies straight below its start point with 10 free units above it.
// The walk is done on the grid of cells, one column at a time; the bot test proves the same
// with the real physics.

#include <string>
#include <vector>

class StagePiece;

class StageContentCheck {
public:
    // Faults in the pieces and tables of the current resource folder ("" list when none).
    static std::vector<std::string> Run();
    // Faults of one piece.
    static std::vector<std::string> CheckPiece(const StagePiece& piece);

    enum class Outcome { Door, Needles, Stuck, Diamond };
    // Where a character ends that lands on the piece from its start and then takes `sides`
    // (-1 left, +1 right) on its landings.
    static Outcome Walk(const StagePiece& piece, const std::vector<int>& sides);
};
