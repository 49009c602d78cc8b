// The route's moves on small hand-drawn grids: 'o' is the stand cell the move starts from,
// 'x' where the feet end (for a Commit: the cell it walks off into, above the fall). Each case
// is drawn heading right and is also run mirrored, heading left.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/stage/StagePiece.h"
#include "game/stage/StageRoute.h"

namespace {

using Rows = std::vector<std::string>;

// The marks o and x exist only in the drawing and become empty cells, since the parser does not
// see them. The width is checked here so that a badly drawn row is shown by itself.
StagePiece Piece(const std::string& head, const Rows& rows) {
    std::string text = head + "grid\n";
    for (std::string row : rows) {
        EXPECT_EQ(row.size(), 18u) << row;
        std::replace(row.begin(), row.end(), 'o', '.');
        std::replace(row.begin(), row.end(), 'x', '.');
        text += row + "\n";
    }
    std::string error;
    auto piece = StagePiece::Parse(text, error);
    EXPECT_TRUE(piece) << error;
    return piece ? *piece : StagePiece();
}

// Where `mark` is in the drawing; (-1, -1) when it is not.
std::pair<int, int> Find(const Rows& rows, char mark) {
    // Gives the column first, then the row, both from 0, as StageRoute takes them. With several
    // marks the topmost one is found, and the leftmost within its row.
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto c = rows[static_cast<std::size_t>(r)].find(mark);
        if (c != std::string::npos) return {static_cast<int>(c), r};
    }
    return {-1, -1};
}

Rows Mirrored(Rows rows) {
    for (std::string& row : rows) std::reverse(row.begin(), row.end());
    return rows;
}

// A choice piece, whose character falls from the S to the first ground. The R does not steer the
// moves below, as the side is passed to each call.
const char* kChoiceHead = "piece 1 1\nlook green\nroute R\n";

}  // namespace

TEST(StageRoute, MovesFromAStandCellTowardASide) {
    struct Case {
        const char* what;
        Rows rows;  // drawn below a start row; heading right
        StageMove::Kind kind;
    };
    // A jump up needs the cell two above the feet free, and two free cells over the block; a block
    // in either place gives Stuck. Gaps of one to three are jumped, while at four no landing is in
    // reach and the move is a Commit. The ledge two higher and the wall in the gap differ only in
    // the floor right of the wall: with ground there a landing exists but the way is barred, hence
    // Stuck; without it the move commits. A drop of one or two is a StepDown, three a Commit.
    const Case cases[] = {
        {"walk", {"...ox.............",
                  "##################"}, StageMove::Walk},
        {"jump up one block", {"....x.............",
                               "...o#.............",
                               "##################"}, StageMove::JumpUp},
        {"a wall of two blocks", {"....#.............",
                                  "...o#.............",
                                  "##################"}, StageMove::Stuck},
        {"no head room over the jump up", {"...#..............",
                                           "..................",
                                           "...o#.............",
                                           "##################"}, StageMove::Stuck},
        {"no room over the block to climb", {"....#.............",
                                             "..................",
                                             "...o#.............",
                                             "##################"}, StageMove::Stuck},
        {"a gap of one", {"...o.x............",
                          "####.#############"}, StageMove::JumpAcross},
        {"a gap of two", {"...o..x...........",
                          "####..############"}, StageMove::JumpAcross},
        {"a gap of three", {"...o...x..........",
                            "####...###########"}, StageMove::JumpAcross},
        {"out of a shallow pit of one: up onto the ground ahead", {"....x.............",
                                                                   "###o##############",
                                                                   "##################"}, StageMove::JumpUp},
        {"along the floor of a shallow pit of two", {"..................",
                                                     "##ox##############",
                                                     "##################"}, StageMove::Walk},
        {"a gap of four has no ground beyond", {"...ox.............",
                                                "####....##########"}, StageMove::Commit},
        {"a gap to a ledge one higher", {"..................",
                                         "......x...........",
                                         "...o..#...........",
                                         "####..############"}, StageMove::JumpAcross},
        {"a ledge two higher is no ground", {"......#...........",
                                             "......#...........",
                                             "...ox.#...........",
                                             "####..#..........."}, StageMove::Commit},
        {"a wall in the gap", {"......#...........",
                               "......#...........",
                               "...o..#...........",
                               "####..############"}, StageMove::Stuck},
        {"a ceiling over the gap", {".....#............",
                                    "..................",
                                    "...o..#...........",
                                    "####..############"}, StageMove::Stuck},
        {"a step down of one", {"...o..............",
                                "####x.............",
                                "##################"}, StageMove::StepDown},
        {"a step down of two", {"...o..............",
                                "####..............",
                                "....x.............",
                                "##################"}, StageMove::StepDown},
        {"a fall of three commits", {"...ox.............",
                                     "####..............",
                                     "..................",
                                     "..................",
                                     "##################"}, StageMove::Commit},
        {"a fall off the piece commits", {"...ox.............",
                                          "####.............."}, StageMove::Commit},
        {"needles are no step down", {"...ox.............",
                                      "####..............",
                                      "....^.............",
                                      "##################"}, StageMove::Commit},
        {"the piece's edge", {".................o",
                              "##################"}, StageMove::Stuck},
    };
    for (const Case& c : cases) {
        for (int side : {1, -1}) {
            Rows rows = side > 0 ? c.rows : Mirrored(c.rows);
            // Goes in after the mirroring and before the marks are looked up, so the cells found
            // are those of the parsed piece, one row lower than drawn.
            rows.insert(rows.begin(), ".........S........");
            const StagePiece piece = Piece(kChoiceHead, rows);
            const auto [col, row] = Find(rows, 'o');
            auto [endCol, endRow] = Find(rows, 'x');
            // A drawing without an x is a Stuck move, which must leave the feet where they were.
            if (endCol < 0) std::tie(endCol, endRow) = std::pair{col, row};
            const StageMove m = StageRoute::Next(piece, col, row, side);
            EXPECT_EQ(m.kind, c.kind) << c.what << ", side " << side;
            EXPECT_EQ(std::pair(m.col, m.row), std::pair(endCol, endRow)) << c.what << ", side " << side;
        }
    }
}

TEST(StageRoute, FindsTheFirstLandingUnderTheStartPoint) {
    struct Case {
        const char* what;
        const char* head;
        Rows rows;
        bool found;
        std::pair<int, int> cell;
    };
    const char* startHead = "piece 0 1\nlook stone\nroute R\n";
    // The ground is sought under the two middle columns, 8 and 9, and the landing is the cell
    // above it: a block at (9, 2) gives (9, 1), while blocks at 7 and 10 are missed. Needles met
    // first mean no landing. A start piece does not fall, so ground two rows below its S is no
    // landing; the cell written in that case is not compared.
    const Case cases[] = {
        {"right of the centre line", kChoiceHead,
         {".........S........", "..................", ".........#........"}, true, {9, 1}},
        {"left of the centre line", kChoiceHead,
         {".........S........", "..................", "........#........."}, true, {8, 1}},
        {"beside the centre is not under it", kChoiceHead,
         {".........S........", "..................", ".......#..#......."}, false, {}},
        {"needles before the ground", kChoiceHead,
         {".........S........", ".........^........", "##################"}, false, {}},
        {"a start piece stands at its start point", startHead,
         {"..................", ".........S........", "##################"}, true, {9, 1}},
        {"a start piece in the air", startHead,
         {".........S........", "..................", "##################"}, false, {9, 0}},
    };
    for (const Case& c : cases) {
        const StagePiece piece = Piece(c.head, c.rows);
        int col = -1, row = -1;
        EXPECT_EQ(StageRoute::FirstLanding(piece, col, row), c.found) << c.what;
        // The cell has a meaning only when a landing was found.
        if (c.found) {
            EXPECT_EQ(std::pair(col, row), c.cell) << c.what;
        }
    }
}

TEST(StageRoute, VisitsEveryStandCellUpToTheCommitment) {
    // Right: walk, jump up a block, walk, jump a gap of one, step down, walk, then the fall
    // down the last column. Left: walk to the ground's end, then the fall down column 2.
    const Rows rows = {
        ".........S........",
        "..................",
        "..................",
        "...........##.#...",
        "...##############.",
    };
    const StagePiece piece = Piece(kChoiceHead, rows);
    using Cells = std::vector<std::pair<int, int>>;
    // The landing is (9, 3), on the ground of row 4. The block at column 11 lifts the feet to row
    // 2, the jump from 12 to 14 leaves out column 13, and the step down after 14 comes back to row
    // 3. Cells passed in the air are not listed, and neither is (17, 3), where the feet leave the
    // ground.
    EXPECT_EQ(StageRoute::StandCellsToward(piece, 1),
              (Cells{{9, 3}, {10, 3}, {11, 2}, {12, 2}, {14, 2}, {15, 3}, {16, 3}}));
    EXPECT_EQ(StageRoute::StandCellsToward(piece, -1),
              (Cells{{9, 3}, {8, 3}, {7, 3}, {6, 3}, {5, 3}, {4, 3}, {3, 3}}));
    // Starts from the landing cell and goes on until a move no longer leads to a stand cell. Its
    // end is that last move, so it names the cell of the fall, one past the last cell in the list
    // above.
    const StageRoute::Walk right = StageRoute::Follow(piece, 9, 3, 1);
    EXPECT_EQ(right.end.kind, StageMove::Commit);
    EXPECT_EQ(std::pair(right.end.col, right.end.row), std::pair(17, 3));
    const StageRoute::Walk left = StageRoute::Follow(piece, 9, 3, -1);
    EXPECT_EQ(left.end.kind, StageMove::Commit);
    EXPECT_EQ(std::pair(left.end.col, left.end.row), std::pair(2, 3));
}

TEST(StageRoute, CellsAndPiecePointsMatch) {
    const StagePiece piece = Piece(kChoiceHead, {"..................", "..................",
                                                 ".........S........", "##################"});
    int col, row;
    // The start point is the middle of the S cell's lower edge line for the grid: x = 0 divides
    // columns 8 and 9, and y = 0 divides the S row from the row below. A tenth to either side is
    // enough to change both column and row.
    StageRoute::CellAt(piece, {0.1f, 0.1f}, col, row);  // just right of the centre line, above the start point
    EXPECT_EQ(std::pair(col, row), std::pair(9, 2));
    StageRoute::CellAt(piece, {-0.1f, -0.1f}, col, row);  // inside the ground, left of the centre line
    EXPECT_EQ(std::pair(col, row), std::pair(8, 3));
    // Two opposite corners of the grid and the S cell go to a point and back. Centres are used
    // because a point on an edge could fall to either neighbour.
    for (const auto& [c, r] : {std::pair{0, 0}, std::pair{17, 3}, std::pair{9, 2}}) {
        StageRoute::CellAt(piece, StageRoute::CellCentre(piece, c, r), col, row);
        EXPECT_EQ(std::pair(col, row), std::pair(c, r));
    }
}
