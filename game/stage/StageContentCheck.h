#pragma once
// Proves the stage content playable and fair from the data alone:
//  - every depth of every level names a piece that exists, and every level has its start
//    piece (category 0, number = level) and ends on an end piece;
//  - a start piece's start point stands on ground; on every other piece the character falls
//    from the start point down the centre onto ground (the first landing);
//  - every choice piece has exactly one safe route: following the moves of StageRoute toward
//    its route side from each landing up to the committing fall passes a camera trigger and
//    then a door, and the other side at the first landing ends in needles;
//  - only the wrong side kills: no needle lies in the columns of the safe half (0..8 for a
//    piece safe to the left, 9..17 to the right), and a fall into any gap that a jump of either
//    side's walk passes over lands on a pit's floor from which the moves lead back onto that
//    walk and on to the same committing fall (a missed jump costs a climb, never a life);
//  - blind choices: from every stand cell before the commitment (toward either side, the first
//    landing and the pits' floors included), rows F-25..F+15 hold no needle and are drawn mirror-symmetric (blocks,
//    needles, the diamond and decorations match between columns x and 17-x; triggers count as
//    empty), unless the piece is `open`; only level 1's start piece may be `open`;
//  - from every needle, the point 20 units higher over the centre line is open air above the
//    first landing's ground, with columns 8 and 9 free from there down to the landing (where a
//    continue brings the character back);
//  - a look names one safe side and one visible shape across all pieces (an open piece may show
//    other blocks on its wrong side), and has its tiles block_NAME and deco_NAME in
//    Sprites/stage.sprite (an end piece's look needs only its block), and its back wall and
//    decorations pass StageLookCheck;
//  - an end piece's diamond lies straight below its start point with 10 free units above it.
// Faults name the piece ("piece 1 3", category and number) and the place: rows and columns in
// messages count from 1 at the grid's top left, as a text editor shows the piece file's grid.
// The walk is done on the grid of cells; the bot test proves the same with the real physics.

#include <string>
#include <string_view>
#include <vector>

class StagePiece;

class StageContentCheck {
public:
    struct Result {
        std::vector<std::string> faults;
        int looks = 0;   // distinct looks among the choice pieces (start pieces count)
        int shapes = 0;  // distinct visible shapes around the first landings (a mirror counts once)
        int pieces = 0;  // pieces checked
    };

    // Faults and counts of the pieces and tables of the current resource folder.
    static Result Run();
    // Faults and counts of a set of pieces: each piece's own faults and the looks' rules.
    static Result CheckPieces(const std::vector<StagePiece>& pieces);
    // Looks of the pieces whose tiles (block_NAME, and deco_NAME for choice pieces) are not
    // frames of the sheet's text.
    static std::vector<std::string> CheckTiles(const std::vector<StagePiece>& pieces, std::string_view sheet);
    // Faults of one piece.
    static std::vector<std::string> CheckPiece(const StagePiece& piece);

    enum class Outcome { Door, Needles, Stuck, Diamond };
    // Where a character ends that lands on the piece from its start and then heads to `sides`
    // (-1 left, +1 right) in turn, one side from each landing up to its committing fall.
    static Outcome Walk(const StagePiece& piece, const std::vector<int>& sides);

    // Rows of sight around a stand cell's feet row F: F-25 .. F+15.
    static constexpr int kSightAbove = 25;
    static constexpr int kSightBelow = 15;
};
