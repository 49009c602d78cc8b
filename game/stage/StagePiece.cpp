/*
 * Reads a piece in one pass: keyword lines up to `grid`, then every non-empty line as a row. Rows
 * keep their raw characters, which are also the values of Cell, so At needs only a cast. The row
 * of the S, noted while parsing, is the origin from which CellOffset measures height.
 */
#include "game/stage/StagePiece.h"

#include <sstream>

namespace {

// Must list the same characters as the Cell enum, since At casts a stored character without
// checking it.
constexpr std::string_view kCellChars = ".#^cdt*+S";

// A look's name is part of its tiles' names (block_NAME, deco_NAME): lower-case letters,
// digits and '_'. Whether the tiles exist is the content check's matter.
bool LookName(const std::string& look) {
    return !look.empty() && look.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos;
}

}  // namespace

std::optional<StagePiece> StagePiece::Parse(std::string_view text, std::string& error) {
    StagePiece piece;
    std::istringstream in{std::string(text)};
    std::string line;
    bool inGrid = false;
    int lineNo = 0;
    const auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // Files with CRLF line ends leave a '\r' here, which would make a row 19 cells long.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (inGrid) {
            if (line.empty()) continue;
            if (line.size() != kWidth) return fail("a grid row has " + std::to_string(line.size()) + " cells, not 18");
            if (line.find_first_not_of(kCellChars) != std::string::npos) return fail("unknown cell in '" + line + "'");
            const std::size_t s = line.find('S');
            if (s != std::string::npos) {
                // The first test catches an S in an earlier row, the second one further along this
                // row. The row is not stored yet, so the grid's size is its index.
                if (piece.startRow_ >= 0 || line.find('S', s + 1) != std::string::npos) return fail("more than one S");
                piece.startRow_ = static_cast<int>(piece.grid_.size());
            }
            piece.grid_.push_back(line);
            continue;
        }
        // '#' starts a comment only in the header. In the grid it is a block, which is why grid
        // rows are handled before this cut.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string word;
        if (!(words >> word)) continue;
        if (word == "piece") {
            if (!(words >> piece.category_ >> piece.number_) || piece.number_ < 1) return fail("piece needs a category and a number from 1");
        } else if (word == "look") {
            if (!(words >> piece.look_) || !LookName(piece.look_)) return fail("a look is a name of a-z, 0-9 and _");
        } else if (word == "route") {
            for (std::string side; words >> side;) {
                if (side != "L" && side != "R") return fail("a route is a list of L and R");
                piece.route_.push_back(side == "L" ? -1 : 1);
            }
        } else if (word == "open") {
            piece.open_ = true;
        } else if (word == "grid") {
            inGrid = true;
        } else {
            return fail("unknown line '" + line + "'");
        }
    }
    // The members' initial values stand for "not seen". These faults carry the number of the last
    // line read.
    if (piece.category_ < 0) return fail("no 'piece' line");
    if (piece.look_.empty()) return fail("no 'look' line");
    if (piece.startRow_ < 0) return fail("the grid has no S");
    return piece;
}

// Outside the grid every cell reads as Empty, at the sides too; StageRoute adds the side walls
// itself.
StagePiece::Cell StagePiece::At(int column, int row) const {
    if (column < 0 || column >= kWidth || row < 0 || row >= rows()) return Cell::Empty;
    return static_cast<Cell>(grid_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
}

// With the S in row 5, column 0 of row 7 gives (-9, -2): rows count downward while y grows upward.
Vec2 StagePiece::CellOffset(int column, int row) const {
    return {static_cast<float>(column - kWidth / 2), static_cast<float>(startRow_ - row)};
}
