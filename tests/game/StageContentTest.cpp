// The stage pieces' format and the content check's walk over them.

#include <gtest/gtest.h>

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
}

TEST(StagePiece, NamesTheFaultyLine) {
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {Replace(kGood, "look green", "look plaid"), "line 2: unknown look"},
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

TEST(StageContentCheck, AGoodPieceHasOneSafeRoute) {
    const StagePiece p = Parse(kGood);
    EXPECT_EQ(StageContentCheck::Walk(p, {1}), StageContentCheck::Outcome::Door);
    EXPECT_EQ(StageContentCheck::Walk(p, {-1}), StageContentCheck::Outcome::Needles);
    EXPECT_TRUE(StageContentCheck::CheckPiece(p).empty());
}

TEST(StageContentCheck, FindsPiecesThatCannotBePlayed) {
    struct Case {
        const char* what;
        std::string text;
        const char* fault;
    };
    const Case cases[] = {
        {"route to the needles", Replace(kGood, "route R", "route L"), "its route does not"},
        {"door without camera trigger", Replace(kGood, "ccc#", "...#"), "its route does not"},
        {"both sides safe", Replace(kGood, "#^^###", "#..###"), "the wrong side does not end in needles"},
        {"start piece in the air", Replace(kGood, "piece 1 1", "piece 0 1"), "does not stand on ground"},
        {"needles too deep for a continue",
         Replace(Replace(kGood, "#^^###########...#\n", "#..###########...#\n"), "##############ddd#\n",
                 "##############ddd#\n#..###############\n#..###############\n#..###############\n"
                 "#..###############\n#..###############\n#..###############\n#..###############\n"
                 "#..###############\n#..###############\n#..###############\n#..###############\n#^^###############\n"),
         "would come back inside the rock"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto piece = StagePiece::Parse(c.text, error);
        ASSERT_TRUE(piece) << c.what << ": " << error;
        bool found = false;
        for (const std::string& f : StageContentCheck::CheckPiece(*piece)) found |= f.find(c.fault) != std::string::npos;
        EXPECT_TRUE(found) << c.what;
    }
}
