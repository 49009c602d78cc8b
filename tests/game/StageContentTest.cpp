// The stage pieces' format and the content check over them: the route, the blind choices,
// the continue room and the looks.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "game/stage/StageContentCheck.h"
#include "game/stage/StageLookCheck.h"
#include "game/stage/StagePiece.h"
#include "tests/support/TestGame.h"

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

// Only the first match is swapped. When `from` does not occur, find gives npos and
// std::string::replace throws std::out_of_range, so a case whose pattern no longer fits kGood
// fails instead of going on with unchanged text.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// A parse error is reported with its message but does not end the test: the caller goes on with a
// default-built piece, so later failures in the same test may only follow from this one.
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
    // Indices here count from 0, while the checks' messages count rows and columns from 1: the
    // needles in row 21 are "row 22" in a fault. The platform is row 6, so the feet stand in row
    // 5, and 21 - 5 gives the 16 rows that just keep the needles out of sight; at 15 rows the
    // cases below expect a fault. The tests change rows by index, so adding or removing one here
    // shifts what they hit.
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
    // Rows 9 to 13. The camera trigger in row 8 lies above the door in row 14, so a fall down the
    // right chute meets them in that order.
    for (int i = 0; i < 5; ++i) rows.push_back("#..############..#");
    rows.push_back("#..############dd#");
    for (int i = 0; i < 6; ++i) rows.push_back("#..############..#");
    rows.push_back("#^^############..#");  // row 21: 16 rows below the feet
    rows.push_back("###############..#");  // out of sight: the sides may differ here
    rows.push_back("##################");
    return rows;
}

// The head must end in a newline and leave out the grid line, which is added here. Its default
// makes a choice piece that is safe to the right, so a mirrored grid needs a head of its own with
// route L.
std::string PieceText(const std::vector<std::string>& rows, const std::string& head = "piece 1 1\nlook green\nroute R\n") {
    std::string text = head + "grid\n";
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

// Works on a copy, so the base rows stay as they were and nested calls add up their changes. The
// row counts from 0 and must exist, since the index is not checked; the cells must be 18 wide or
// the piece will not parse.
std::vector<std::string> With(std::vector<std::string> rows, int row, const std::string& cells) {
    rows[static_cast<std::size_t>(row)] = cells;
    return rows;
}

// Column c goes to 17 - c, so the S moves from column 9 to column 8 and the needles of FairRows
// from columns 1 and 2 to 16 and 15. The route in the head is not touched: the caller has to turn
// it round too.
std::vector<std::string> Mirrored(std::vector<std::string> rows) {
    for (std::string& row : rows) std::reverse(row.begin(), row.end());
    return rows;
}

std::string Faults(const std::vector<std::string>& faults) {
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    return all;
}

// Matches a part of one message, so a case passes even when its piece has further faults. The
// cases that must be free of faults therefore test for an empty list instead.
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
    // At takes the column first, then the row: (1, 8) is the left needle in the ninth grid row.
    EXPECT_EQ(p.At(0, 0), StagePiece::Cell::Block);
    EXPECT_EQ(p.At(1, 8), StagePiece::Cell::Needle);
    EXPECT_EQ(p.CellOffset(9, 1), Vec2(0, 0));    // the S cell sits right of the centre line on the start point
    // The S is in column 9 of row 1, so the corner cell lies 0 - 9 = -9 across and one row higher,
    // which is +1 because y grows upward while rows count downward.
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
        // Calls the parser directly, because the Parse helper above would report the wanted error
        // as a test failure.
        EXPECT_FALSE(StagePiece::Parse(c.text, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(StageContentCheck, AFairPieceHasOneSafeRouteAndBlindChoices) {
    const StagePiece p = Parse(PieceText(FairRows()));
    // Sides are given as 1 for right and -1 for left. Both ways are walked, since a fair piece
    // needs the wrong side to kill as much as it needs the right side to reach the door.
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
    // Rows 21 and 22 become open chute, and four rows go in before the bottom one, which puts the
    // needles in row 25 (row 26 in the message). That is 20 rows below the feet instead of 16, too
    // deep for a continue.
    std::vector<std::string> deep = With(With(fair, 21, fair[20]), 22, fair[20]);
    deep.insert(deep.begin() + 23, {fair[20], fair[20], "#^^############..#", "###############..#"});
    const std::string start = "piece 0 1\nlook stone\nroute R\n";
    // A piece of category 0 has to stand at its start point, not fall to the ground. The S
    // therefore moves from row 3 to row 5, directly on top of the platform in row 6.
    const std::vector<std::string> startRows = With(With(fair, 3, fair[0]), 5, fair[3]);
    // Each text breaks one rule of the fair piece. The wall on the route is two blocks high
    // because a single block could be jumped; it stops the feet at index (13, 5), reported as row
    // 6 column 14. Mirrored columns add up to 19 in the messages, hence 3 against 16. In the
    // step-down case the narrower platform lets the feet reach row index 6, so needles at 21 are
    // only 15 rows below. The last two cases differ in the open line alone.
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
        // Ends the test here on a parse error, because the next line reads the piece.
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
    // The rows and the route are both turned round, so this piece is fair in itself and the pair
    // differs only in its safe side.
    const StagePiece mirror = Parse(PieceText(Mirrored(fair), "piece 1 2\nlook green\nroute L\n"));
    // The two + cells are in columns 2 and 15, which mirror each other, so the decoration gives no
    // side away and only the visible shape differs from green's.
    const StagePiece decorated =
        Parse(PieceText(With(fair, 1, "#.+............+.#"), "piece 2 1\nlook green\nroute R\n"));

    // Each pair must raise its own fault and not the other one: same shape with different sides
    // here, same side with different shapes below.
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
    // An end piece has no route line and holds a * below its start. It counts as a piece, but adds
    // to neither the looks nor the shapes.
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
    // The sheet leaves out deco_reef, and both tiles of gold. The list compared below is exact:
    // gold is reported for its block tile alone, because an end piece needs no decoration tile,
    // and the end piece that shares the look green raises nothing.
    const std::string sheet = "ppu 8\npalette\ng 3f9b4a\nframe block_green\ng\n\nframe deco_green\ng\n\nframe block_reef\ng\n";
    const StagePiece end = Parse("piece 100 1\nlook green\ngrid\n.........S........\n.........*........\n");
    const StagePiece gold = Parse("piece 100 2\nlook gold\ngrid\n.........S........\n.........*........\n");
    const auto faults = StageContentCheck::CheckTiles({green, reef, end, gold}, sheet);
    EXPECT_EQ(faults, (std::vector<std::string>{"look reef (piece 1 2): no tile deco_reef in Sprites/stage.sprite",
                                                "look gold (piece 100 2): no tile block_gold in Sprites/stage.sprite"}));
}

namespace {

// FairRows with a one-column pit on either side of the platform (columns 6 and 13, its floor
// one block below the platform, feet in row 7) and the needles one row deeper (row 23), 16
// rows below the pits' floors.
std::vector<std::string> PitRows() {
    // Index 5 and index 12 are the pits, which the messages call columns 6 and 13. Row 7 stays
    // whole and is their floor, so the feet stand in row 6 there.
    std::vector<std::string> rows = FairRows();
    rows[6] = "#..##.######.##..#";
    // Pushes the needles from index 21 to 22, which keeps them 22 - 6 = 16 rows below the feet in
    // a pit. Without this row they would be 15 below and in sight, which is the shallow case of
    // the test that uses these rows.
    rows.insert(rows.begin() + 15, rows[15]);  // one more row of chute below the door
    return rows;
}

}  // namespace

TEST(StageContentCheck, OnlyTheWrongSideKills) {
    struct Case {
        const char* what;
        std::string text;
        const char* fault;  // empty: the piece has no fault
    };
    const std::vector<std::string> pits = PitRows();
    std::vector<std::string> shaft = pits;  // the gaps are shafts down to the needles' row
    std::vector<std::string> deep = pits;   // the pits' floors two blocks down
    // Also overwrites rows 8 and 14, and with them the c and d cells, so this piece has no camera
    // trigger or door left. Its cases look only for the message about the gap.
    for (int row = 7; row <= 21; ++row) shaft[static_cast<std::size_t>(row)] = "#..##.######.##..#";
    shaft[22] = "#^^##^######^##..#";
    // With the gaps open in rows 6 and 7 the feet end in row 7, below two blocks on either side.
    // One block can be jumped up and two cannot, hence "stuck at row 8 column 13".
    deep[7] = deep[6];
    std::vector<std::string> shallow = FairRows();  // pits, but the needles 15 rows below their floors
    shallow[6] = pits[6];
    const std::string safeLeft = "piece 1 1\nlook green\nroute L\n";
    // The needle cases change index 23, the row just under the wrong chute's needles, where the
    // two sides may differ; only a needle on the safe half is a fault there. The last case shows
    // that the safe half follows the route: with L, needles on the right are as they should be.
    const Case cases[] = {
        {"pits one block deep beside the way", PieceText(pits), ""},
        {"a pit's floor counts as a stand cell", PieceText(shallow),
         "a needle at row 22 column 2 tells the sides apart (in sight of the stand cell at row 7 column 6)"},
        {"a gap down to needles", PieceText(shaft),
         "falling into the gap at row 6 column 13 ends in needles at row 23 column 13, not in a pit"},
        {"the wrong side's gap kills too", PieceText(shaft), "falling into the gap at row 6 column 6 ends in needles"},
        {"a pit too deep to climb out of", PieceText(deep),
         "falling into the gap at row 6 column 13 leaves the character in a pit with no way back onto the route "
         "(stuck at row 8 column 13)"},
        {"a needle below the safe door", PieceText(With(pits, 23, "###############^.#")),
         "a needle at row 24 column 16 lies on the safe side (R)"},
        {"a needle on the safe half of a piece safe to the left", PieceText(With(Mirrored(pits), 23, "#.^###############"), safeLeft),
         "a needle at row 24 column 3 lies on the safe side (L)"},
        {"the needles of the wrong chute are on the other half", PieceText(Mirrored(pits), safeLeft), ""},
    };
    for (const Case& c : cases) {
        const StagePiece piece = Parse(c.text);
        const auto faults = StageContentCheck::CheckPiece(piece);
        if (*c.fault == '\0') {
            EXPECT_TRUE(faults.empty()) << c.what << Faults(faults);
        } else {
            EXPECT_TRUE(Has(faults, c.fault)) << c.what << Faults(faults);
        }
    }
}

namespace {

// A sheet's text of 2x2 frames over one palette: k near black, m and n two dark wall tones, l
// near white, g mid grey (3.03:1 against k, 2.61:1 against n), d dark grey.
std::string Sheet(const std::map<std::string, std::string>& frames) {
    // Each value must hold four texels: the first two make the upper line of the frame and the
    // last two the lower. The std::map writes the frames in order of name.
    std::string text = "ppu 8\npalette\nk 101010\nm 1a1a1a\nn 301820\nl f0f0f0\ng 606060\nd 303030\n";
    for (const auto& [name, texels] : frames) text += "\nframe " + name + "\n" + texels.substr(0, 2) + "\n" + texels.substr(2) + "\n";
    return text;
}

}  // namespace

TEST(StageLookCheck, EveryLookHasItsOwnWallAndReadableDecorationsAndNoMotifPointsBothWays) {
    const std::vector<std::string> fair = FairRows();
    const std::vector<StagePiece> pieces = {
        Parse(PieceText(fair, "piece 1 1\nlook moss\nroute R\n")),
        Parse(PieceText(Mirrored(fair), "piece 1 2\nlook grove\nroute L\n")),
        Parse(PieceText(fair, "piece 1 3\nlook ember\nroute R\n")),
        Parse("piece 100 1\nlook gold\ngrid\n.........S........\n.........*........\n"),
    };
    using Frames = std::map<std::string, std::string>;
    // moss and ember are safe to the right, grove to the left. The outlines of moss and grove are
    // mirror images, and the first case expects no fault, so a mirrored outline counts as a
    // different motif.
    const Frames decos = {{"deco_moss", "l..."}, {"deco_grove", ".l.."}, {"deco_ember", "ll.."}};
    // The walls of moss and grove hold the same texels in another order and still count as
    // different. Most of each wall is one tone, which is the one the decorations are measured
    // against: k for moss and grove, n for ember.
    const Frames walls = {{"wall_moss", "kkkm"}, {"wall_grove", "kkmk"}, {"wall_ember", "nnnk"}, {"wall_gold", "mmmm"}};
    // Returns a changed copy, so each case starts from the same frames; empty texels take the
    // frame out.
    const auto with = [](Frames frames, const std::string& name, const std::string& texels) {
        if (texels.empty()) {
            frames.erase(name);
        } else {
            frames[name] = texels;
        }
        return frames;
    };
    struct Case {
        const char* what;
        Frames decos, walls;
        std::vector<std::string> faults;
    };
    // The fault lists are compared whole, so each change must break one rule only. Grove's motif
    // in g still reads 3.03:1 on k, which leaves the shared outline as its single fault. In "lg.."
    // both colours have one texel and both must read, so g fails on n with 2.61:1; in "llg." l
    // leads by two to one and g is not measured.
    const Case cases[] = {
        {"every look apart", decos, walls, {}},
        {"an end piece's look without a wall", decos, with(walls, "wall_gold", ""),
         {"look gold: no back wall wall_gold in Sprites/wall.sprite"}},
        {"two looks on one wall", decos, with(walls, "wall_ember", "kkkm"),
         {"looks moss and ember share one back wall (wall_moss and wall_ember have the same texels)"}},
        {"one motif on both sides, in other colours", with(decos, "deco_grove", "g..."), walls,
         {"looks moss and grove are safe on different sides but decorated with one motif (deco_moss and deco_grove "
          "have the same outline)"}},
        {"one motif on one side", with(decos, "deco_ember", "l..."), walls, {}},
        {"a decoration dark on its wall", with(decos, "deco_moss", "d..."), walls,
         {"look moss: its decoration's 303030 reads 1.44:1 against its back wall's 101010, under 3.00:1"}},
        {"every main colour of a tie must read", with(decos, "deco_ember", "lg.."), walls,
         {"look ember: its decoration's 606060 reads 2.61:1 against its back wall's 301820, under 3.00:1"}},
        {"the colour of most texels is the main one", with(decos, "deco_ember", "llg."), walls, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StageLookCheck::Check(pieces, Sheet(c.decos), Sheet(c.walls)), c.faults) << c.what;
    }
    const auto broken = StageLookCheck::Check(pieces, Sheet(decos), "frame wall_moss\nkk\n");
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_NE(broken[0].find("Sprites/wall.sprite: line 2: colour key 'k' is not in the palette"), std::string::npos)
        << broken[0];
}

TEST(StageLookCheck, ContrastIsTheWcagRatio) {
    using Rgb = StageLookCheck::Rgb;
    // Luminance runs from 0 to 1 and 0.05 is added to both sides: (1 + 0.05) / (0 + 0.05) = 21.
    // The lighter colour goes on top whatever the argument order, so the next line gives the same.
    EXPECT_DOUBLE_EQ(StageLookCheck::Contrast(Rgb{255, 255, 255}, Rgb{0, 0, 0}), 21.0);
    EXPECT_DOUBLE_EQ(StageLookCheck::Contrast(Rgb{0, 0, 0}, Rgb{255, 255, 255}), 21.0);
    EXPECT_DOUBLE_EQ(StageLookCheck::Contrast(Rgb{0x3f, 0x9b, 0x4a}, Rgb{0x3f, 0x9b, 0x4a}), 1.0);
    EXPECT_NEAR(StageLookCheck::Contrast(Rgb{0x76, 0x76, 0x76}, Rgb{255, 255, 255}), 4.54, 0.01);  // the web's 4.5:1 grey
    EXPECT_NEAR(StageLookCheck::Luminance(Rgb{255, 0, 0}), 0.2126, 1e-9);
}

// The game's own pieces, tables and sheets: what stage_check proves on every build.
TEST(StageContentCheck, TheGamesContentPasses) {
    ResetAllServices();
    const StageContentCheck::Result result = StageContentCheck::Run();
    EXPECT_TRUE(result.faults.empty()) << Faults(result.faults);
    // Lower bounds, so new looks and shapes can be added without touching the test, while a table
    // that loads nearly empty still fails although it has no faults.
    EXPECT_GE(result.looks, 20);
    EXPECT_GE(result.shapes, 12);
}
