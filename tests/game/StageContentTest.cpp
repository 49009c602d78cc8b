// The stage pieces' format and the content check over them: the route, the blind choices,
// the continue room and the looks.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/stage/StageContentCheck.h"
#include "game/stage/StagePiece.h"

namespace {

// A choice piece: land on the platform, the right chute passes c then d, the left ends in needles.
const char* kGood =
    "piece 1 1\nlook green\nroute R\ngrid\n"
    "#................#\n"
    "#........S.......#\n"
    "#................#\n"
    "#................#\n"
    "#..###########...#\n"
    "#..###########ccc#\n"
    "#..###########...#\n"
    "#..###########...#\n"
    "#^^###########...#\n"
    "##############...#\n"
    "##############...#\n"
    "##############ddd#\n"
    "##################\n";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

StagePiece Parse(const std::string& text) {
    std::string error;
    auto piece = StagePiece::Parse(text, error);
    EXPECT_TRUE(piece) << error;
    return piece ? *piece : StagePiece();
}

// A fair choice piece: the character lands on the platform (feet in row 5); both chutes look
// alike for 16 rows below it; the left one ends in needles 16 rows down, the right one passes
// a camera trigger and a door.
std::vector<std::string> FairRows() {
    std::vector<std::string> rows = {
        "#................#",
        "#................#",
        "#................#",
        "#........S.......#",
        "#................#",
        "#................#",
        "#..############..#",
        "#..############..#",
        "#..############cc#",
    };
    for (int i = 0; i < 5; ++i) rows.push_back("#..############..#");
    rows.push_back("#..############dd#");
    for (int i = 0; i < 6; ++i) rows.push_back("#..############..#");
    rows.push_back("#^^############..#");  // row 21: 16 rows below the feet
    rows.push_back("###############..#");  // out of sight: the sides may differ here
    rows.push_back("##################");
    return rows;
}

std::string PieceText(const std::vector<std::string>& rows, const std::string& head = "piece 1 1\nlook green\nroute R\n") {
    std::string text = head + "grid\n";
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

std::vector<std::string> With(std::vector<std::string> rows, int row, const std::string& cells) {
    rows[static_cast<std::size_t>(row)] = cells;
    return rows;
}

std::vector<std::string> Mirrored(std::vector<std::string> rows) {
    for (std::string& row : rows) std::reverse(row.begin(), row.end());
    return rows;
}

std::string Faults(const std::vector<std::string>& faults) {
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    return all;
}

bool Has(const std::vector<std::string>& faults, const std::string& part) {
    return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.find(part) != std::string::npos; });
}

}  // namespace

TEST(StagePiece, ReadsThePieceAndPlacesItsCellsAroundTheStartPoint) {
    const StagePiece p = Parse(kGood);
    EXPECT_EQ(p.category(), 1);
    EXPECT_EQ(p.look(), "green");
    EXPECT_EQ(p.route(), std::vector<int>{1});
    EXPECT_EQ(p.startRow(), 1);
    EXPECT_EQ(p.At(0, 0), StagePiece::Cell::Block);
    EXPECT_EQ(p.At(1, 8), StagePiece::Cell::Needle);
    EXPECT_EQ(p.CellOffset(9, 1), Vec2(0, 0));    // the S cell sits right of the centre line on the start point
    EXPECT_EQ(p.CellOffset(0, 0), Vec2(-9, 1));
    EXPECT_FALSE(p.open());
    EXPECT_TRUE(Parse(Replace(kGood, "route R\n", "route R\nopen\n")).open());
}

TEST(StagePiece, NamesTheFaultyLine) {
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {Replace(kGood, "look green", "look Green-2"), "line 2: a look is a name"},
        {Replace(kGood, "route R", "route X"), "line 3: a route"},
        {Replace(kGood, "#..###########ccc#", "#..###########cc#"), "line 10: a grid row has 17 cells"},
        {Replace(kGood, "#..###########ccc#", "#..###########cQc#"), "line 10: unknown cell"},
        {Replace(kGood, "#................#\n#................#", "#....S...........#\n#................#"), "line 7: more than one S"},
        {Replace(kGood, "#........S.......#", "#................#"), "the grid has no S"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(StagePiece::Parse(c.text, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(StageContentCheck, AFairPieceHasOneSafeRouteAndBlindChoices) {
    const StagePiece p = Parse(PieceText(FairRows()));
    EXPECT_EQ(StageContentCheck::Walk(p, {1}), StageContentCheck::Outcome::Door);
    EXPECT_EQ(StageContentCheck::Walk(p, {-1}), StageContentCheck::Outcome::Needles);
    const auto faults = StageContentCheck::CheckPiece(p);
    EXPECT_TRUE(faults.empty()) << Faults(faults);
}

TEST(StageContentCheck, FindsPiecesThatCannotBePlayedOrTellTheSidesApart) {
    struct Case {
        const char* what;
        std::string text;
        const char* fault;  // empty: the piece has no fault
    };
    const std::vector<std::string> fair = FairRows();
    std::vector<std::string> deep = With(With(fair, 21, fair[20]), 22, fair[20]);
    deep.insert(deep.begin() + 23, {fair[20], fair[20], "#^^############..#", "###############..#"});
    const std::string start = "piece 0 1\nlook stone\nroute R\n";
    const std::vector<std::string> startRows = With(With(fair, 3, fair[0]), 5, fair[3]);
    const Case cases[] = {
        {"route to the needles", PieceText(fair, "piece 1 1\nlook green\nroute L\n"), "its route does not"},
        {"door without camera trigger", PieceText(With(fair, 8, fair[7])), "its route does not"},
        {"a wall on the route", PieceText(With(With(fair, 4, "#.............#..#"), 5, "#.............#..#")),
         "(stuck at row 6 column 14)"},
        {"both sides safe", PieceText(With(fair, 21, fair[20])), "the wrong side (L) does not end in needles"},
        {"no ground under the start", PieceText(With(fair, 4, "#........^.......#")), "lands on no ground"},
        {"start piece in the air", PieceText(fair, "piece 0 1\nlook stone\nroute R\n"), "does not stand on ground"},
        {"a needle 15 rows below the feet", PieceText(With(fair, 20, fair[21])),
         "a needle at row 21 column 2 tells the sides apart (in sight of the stand cell at row 6 column 10)"},
        {"needles high above, on both sides", PieceText(With(fair, 0, "#^..............^#")),
         "a needle at row 1 column 2 tells the sides apart"},
        {"a block on one side", PieceText(With(fair, 12, "#..############.##")), "row 13 is not mirror-symmetric"},
        {"a decoration on one side", PieceText(With(With(fair, 1, "#.+..............#"), 2, "#.+..............#")),
         "rows 2-3 are not mirror-symmetric (row 2 column 3 differs from column 16)"},
        {"a step down brings the needles into sight",
         PieceText(With(With(fair, 6, "#.....######.....#"), 7, "#..############..#")),
         "a needle at row 22 column 2 tells the sides apart (in sight of the stand cell at row 7 column"},
        {"needles too deep for a continue", PieceText(deep),
         "a continue from the needles at row 26 column 2 would come back inside the rock, below the first"},
        {"a ceiling over the centre", PieceText(With(fair, 2, "#.......##.......#")),
         "a continue from the needles at row 22 column 2 would come back inside the rock, with row 3 column 9"},
        {"an open piece that is not level 1's start", PieceText(fair, "piece 1 1\nlook green\nroute R\nopen\n"),
         "only level 1's start piece may be open"},
        {"level 1's start piece teaches openly", PieceText(With(startRows, 20, fair[21]), start + "open\n"), ""},
        {"other start pieces do not", PieceText(With(startRows, 20, fair[21]), start), "a needle at row 21 column 2"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto piece = StagePiece::Parse(c.text, error);
        ASSERT_TRUE(piece) << c.what << ": " << error;
        const auto faults = StageContentCheck::CheckPiece(*piece);
        if (*c.fault == '\0') {
            EXPECT_TRUE(faults.empty()) << c.what << Faults(faults);
        } else {
            EXPECT_TRUE(Has(faults, c.fault)) << c.what << Faults(faults);
        }
    }
}

TEST(StageContentCheck, ALookNamesOneSideAndOneShape) {
    const std::vector<std::string> fair = FairRows();
    const StagePiece green = Parse(PieceText(fair));
    const StagePiece mirror = Parse(PieceText(Mirrored(fair), "piece 1 2\nlook green\nroute L\n"));
    const StagePiece decorated =
        Parse(PieceText(With(fair, 1, "#.+............+.#"), "piece 2 1\nlook green\nroute R\n"));

    const auto sides = StageContentCheck::CheckPieces({green, mirror});
    EXPECT_TRUE(Has(sides.faults, "look green: piece 1 1 and piece 1 2 have different safe sides (R and L")) << Faults(sides.faults);
    EXPECT_FALSE(Has(sides.faults, "shapes")) << Faults(sides.faults);  // a mirrored fair piece looks the same

    const auto shapes = StageContentCheck::CheckPieces({green, decorated});
    EXPECT_TRUE(Has(shapes.faults, "look green: piece 1 1 and piece 2 1 have different visible shapes")) << Faults(shapes.faults);
    EXPECT_FALSE(Has(shapes.faults, "safe sides")) << Faults(shapes.faults);
}

TEST(StageContentCheck, CountsLooksAndShapes) {
    const std::vector<std::string> fair = FairRows();
    const StagePiece green = Parse(PieceText(fair));
    const StagePiece red = Parse(PieceText(Mirrored(fair), "piece 1 2\nlook red\nroute L\n"));
    const StagePiece purple = Parse(PieceText(With(fair, 1, "#.+............+.#"), "piece 2 1\nlook purple\nroute R\n"));
    const StagePiece end = Parse(
        "piece 100 1\nlook gold\ngrid\n#........S.......#\n#................#\n#................#\n#................#\n"
        "#................#\n#................#\n#................#\n#................#\n#................#\n"
        "#................#\n#................#\n#........*.......#\n##################\n");
    const auto result = StageContentCheck::CheckPieces({green, red, purple, end});
    EXPECT_TRUE(result.faults.empty()) << Faults(result.faults);
    EXPECT_EQ(result.pieces, 4);
    EXPECT_EQ(result.looks, 3);   // the end piece's look is no choice
    EXPECT_EQ(result.shapes, 2);  // the mirrored piece's shape is the same shape
}

TEST(StageContentCheck, ALookHasItsTiles) {
    const StagePiece green = Parse(PieceText(FairRows()));
    const StagePiece reef = Parse(PieceText(FairRows(), "piece 1 2\nlook reef\nroute R\n"));
    const std::string sheet = "ppu 8\npalette\ng 3f9b4a\nframe block_green\ng\n\nframe deco_green\ng\n\nframe block_reef\ng\n";
    const StagePiece end = Parse("piece 100 1\nlook green\ngrid\n.........S........\n.........*........\n");
    const StagePiece gold = Parse("piece 100 2\nlook gold\ngrid\n.........S........\n.........*........\n");
    const auto faults = StageContentCheck::CheckTiles({green, reef, end, gold}, sheet);
    EXPECT_EQ(faults, (std::vector<std::string>{"look reef (piece 1 2): no tile deco_reef in Sprites/stage.sprite",
                                                "look gold (piece 100 2): no tile block_gold in Sprites/stage.sprite"}));
}
