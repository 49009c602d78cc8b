/*
 * Replays falls and walks over the cell grid of stage pieces and turns every broken content rule
 * into one line of text. Run collects the library's pieces, sends them through CheckPieces,
 * CheckTiles and StageLookCheck, then looks up the pieces that the level tables name. CheckPieces
 * calls CheckPiece for each piece and afterwards compares pieces that share a look. The choice
 * checks start from the first landing, take their moves from StageRoute and settle each drop with
 * Fall. The checks append to a fault list and mostly carry on after a fault, so one broken piece
 * can yield several lines.
 */
#include "game/stage/StageContentCheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "engine/core/Resources.h"

#include "game/stage/StageDataMaster.h"
#include "game/stage/StageInfoMaster.h"
#include "game/stage/StageLookCheck.h"
#include "game/stage/StageManager.h"
#include "game/stage/StagePieceLibrary.h"
#include "game/stage/StageRoute.h"

namespace {

using Cell = StagePiece::Cell;
constexpr int kWidth = StagePiece::kWidth;
// With the 18 columns of a piece these are columns 8 and 9. Column x mirrors to kWidth - 1 - x, so
// the two are each other's mirror image.
constexpr int kCentreLeft = kWidth / 2 - 1;  // the two columns either side of the centre line
constexpr int kCentreRight = kWidth / 2;
// Added to a needle's y offset: y grows upward here, while row numbers grow downward.
constexpr float kContinueRise = 20.0f;
constexpr int kDiamondRise = 10;

std::string Name(const StagePiece& p) {
    return "piece " + std::to_string(p.category()) + " " + std::to_string(p.number());
}

// A place in a fault message: rows and columns from 1 at the grid's top left.
std::string Place(int col, int row) {
    return "row " + std::to_string(row + 1) + " column " + std::to_string(col + 1);
}

std::string Side(int side) { return side < 0 ? "L" : "R"; }

bool Solid(Cell c) { return c == Cell::Block; }

bool IsChoice(const StagePiece& p) { return p.category() != StageManager::END; }

// What the player sees of a cell: triggers and the start mark are invisible.
char Drawn(const StagePiece& p, int col, int row) {
    const Cell c = p.At(col, row);
    // A cell's enum value is its own grid character, so the cast yields something printable.
    // Whatever falls to the default compares equal to an empty cell, which lets a trigger stand
    // opposite an empty cell without counting as a difference.
    switch (c) {
        case Cell::Block:
        case Cell::Needle:
        case Cell::Diamond:
        case Cell::Decoration:
            return static_cast<char>(c);
        default:
            return '.';
    }
}

// Falls down column `col` from `row`; returns the first cell that stops or judges the fall,
// and sets `row` to it. Triggers are passed through (the camera trigger is noted).
Cell Fall(const StagePiece& p, int col, int& row, bool& sawCamera) {
    // The starting row is examined too, so a caller that begins on a stopping cell gets that cell
    // back at once. When nothing stops the fall, `row` ends at rows(), one past the grid, and the
    // result is Empty. sawCamera is only ever raised, so a caller can carry one flag through
    // several falls.
    for (; row < p.rows(); ++row) {
        const Cell c = p.At(col, row);
        if (c == Cell::CameraTrigger) sawCamera = true;
        if (c == Cell::Block || c == Cell::Needle || c == Cell::DoorTrigger || c == Cell::Diamond) return c;
    }
    return Cell::Empty;
}

// A fall into a gap that a jump of the walk toward `side` passes over: where it started (the
// gap's column, the jumper's feet row), what stopped it and where, and the walk out of the pit.
struct GapFall {
    int col;
    int fromRow;
    Cell stop;
    // Equals rows() when the fall ran off the bottom, so it names a real cell only if `stop` is
    // not Empty.
    int row;                    // the stopping cell's row
    std::size_t jump;           // the walk's cell the jump starts from
    StageRoute::Walk out;       // toward `side` from the pit's floor; empty unless it stopped on a block
};

// Every fall into a gap of the walk toward `side` from the first landing.
std::vector<GapFall> GapFalls(const StagePiece& p, int side, StageRoute::Walk& walk) {
    std::vector<GapFall> falls;
    int col, row;
    // Without a first landing `walk` stays as the caller passed it and no gap is reported.
    if (!StageRoute::FirstLanding(p, col, row)) return falls;
    walk = StageRoute::Follow(p, col, row, side);
    // Stopping one short of the end guarantees that cells[i + 1], the landing of a jump, exists.
    // Writing it as i + 1 < size() also copes with an empty walk, where size() - 1 would wrap
    // around.
    for (std::size_t i = 0; i + 1 < walk.cells.size(); ++i) {
        const auto [c, feet] = walk.cells[i];
        // The walk stores only cells, so the move made from each one is worked out again here.
        if (StageRoute::Next(p, c, feet, side).kind != StageMove::JumpAcross) continue;
        // Visits the columns strictly between take-off and landing: a jump to the right from
        // column 5 to column 8 tests 6 and 7. The loop ends on equality, so the landing has to lie
        // toward `side`.
        for (int gap = c + side; gap != walk.cells[i + 1].first; gap += side) {
            GapFall fall{gap, feet, Cell::Empty, feet, i, {}};
            bool sawCamera = false;
            fall.stop = Fall(p, gap, fall.row, sawCamera);
            // fall.row is the block itself; the feet stand one row above it, which is where the
            // walk out of the pit begins.
            if (fall.stop == Cell::Block) fall.out = StageRoute::Follow(p, gap, fall.row - 1, side);
            falls.push_back(std::move(fall));
        }
    }
    return falls;
}

// The stand cells before commitment: the first landing, then toward either side, the floors of
// the pits beside the way included.
std::vector<std::pair<int, int>> BlindCells(const StagePiece& p) {
    std::vector<std::pair<int, int>> cells;
    const auto add = [&cells](const std::vector<std::pair<int, int>>& more) {
        for (const auto& cell : more) {
            // The two walks can share cells, so duplicates are dropped. Insertion order is kept
            // because CheckBlindChoice names the first stand cell from which a problem is seen.
            if (std::find(cells.begin(), cells.end(), cell) == cells.end()) cells.push_back(cell);
        }
    };
    for (int side : {-1, 1}) {
        StageRoute::Walk walk;
        const std::vector<GapFall> falls = GapFalls(p, side, walk);
        add(walk.cells);
        for (const GapFall& fall : falls) add(fall.out.cells);
    }
    return cells;
}

// A missed jump costs a climb, never a life: every fall into a gap on either side's way lands
// in a pit whose floor leads back onto that way and on to the same committing fall.
void CheckGaps(const StagePiece& p, const std::string& name, std::vector<std::string>& faults) {
    for (int side : {-1, 1}) {
        StageRoute::Walk walk;
        for (const GapFall& fall : GapFalls(p, side, walk)) {
            const std::string gap = "falling into the gap at " + Place(fall.col, fall.fromRow);
            // Needles get their own wording; a door trigger, a diamond or the bottom of the grid
            // all count as no ground. Such a fall has an empty `out`, so the tests below would
            // have nothing to examine.
            if (fall.stop != Cell::Block) {
                faults.push_back(name + ": " + gap + " ends " +
                                 (fall.stop == Cell::Needle ? "in needles at " + Place(fall.col, fall.row)
                                                            : std::string("on no ground")) +
                                 ", not in a pit with a way out");
                continue;
            }
            // Only cells from the jump's landing onward count as being back on the way. For a jump
            // from cell 4 the search starts at cell 5; the increment is valid because GapFalls
            // records jumps only from cells that have a successor.
            const auto rest = walk.cells.begin() + static_cast<std::ptrdiff_t>(fall.jump) + 1;
            const bool rejoins = std::any_of(fall.out.cells.begin(), fall.out.cells.end(), [&](const auto& cell) {
                return std::find(rest, walk.cells.end(), cell) != walk.cells.end();
            });
            const StageMove& end = fall.out.end;
            // Both conditions are needed: the way out must share a cell with the rest of the walk,
            // and it must finish with the same kind of move at the same cell.
            if (!rejoins || end.kind != walk.end.kind || end.col != walk.end.col || end.row != walk.end.row) {
                faults.push_back(name + ": " + gap + " leaves the character in a pit with no way back onto the route (" +
                                 (end.kind == StageMove::Stuck ? "stuck at " + Place(end.col, end.row)
                                                               : "it leads elsewhere") +
                                 ")");
            }
        }
    }
}

// Only the wrong side kills: no needle in the columns of the safe half.
void CheckSafeSide(const StagePiece& p, const std::string& name, std::vector<std::string>& faults) {
    // Reads the first route entry unguarded, so the route must not be empty; CheckPiece returns
    // before this call if it is. Sides chosen at later landings play no part in which half counts
    // as safe.
    const int safe = p.route()[0];
    for (int row = 0; row < p.rows(); ++row) {
        for (int col = safe < 0 ? 0 : kWidth / 2; col < (safe < 0 ? kWidth / 2 : kWidth); ++col) {
            if (p.At(col, row) == Cell::Needle) {
                faults.push_back(name + ": a needle at " + Place(col, row) + " lies on the safe side (" + Side(safe) + ")");
            }
        }
    }
}

// The visible layout (blocks and decorations) of the rows in sight around feet row `feet`.
std::string Shape(const StagePiece& p, int feet, bool mirrored) {
    std::string shape;
    // The rows are counted from the landing and not clamped to the grid, so every shape has 41
    // rows of 18 characters, 738 in all, and pieces with landings at different heights compare
    // position by position. Near the top or bottom edge this asks At for rows outside the grid.
    for (int row = feet - StageContentCheck::kSightAbove; row <= feet + StageContentCheck::kSightBelow; ++row) {
        for (int col = 0; col < kWidth; ++col) {
            // Reading the columns from right to left gives the string that the piece's mirror
            // image would give unmirrored.
            const Cell c = p.At(mirrored ? kWidth - 1 - col : col, row);
            shape += (c == Cell::Block || c == Cell::Decoration) ? static_cast<char>(c) : '.';
        }
    }
    return shape;
}

// Scans the rows in sight of each blind stand cell twice: once across the full width for needles,
// once comparing the left half with the right. Uneven rows are collected first and reported at the
// end, so that neighbouring rows merge into one message.
void CheckBlindChoice(const StagePiece& p, const std::string& name, std::vector<std::string>& faults) {
    std::set<std::pair<int, int>> needles;  // each needle once, seen from the first stand cell that sees it
    std::map<int, std::pair<int, std::string>> uneven;  // row -> its first differing column, who sees it
    for (const auto& [standCol, feet] : BlindCells(p)) {
        const std::string from = " (in sight of the stand cell at " + Place(standCol, feet) + ")";
        // Clamps the view to the grid: with the feet in row 10 it covers rows 0 to 25, provided
        // the piece is that tall.
        const int top = std::max(0, feet - StageContentCheck::kSightAbove);
        const int bottom = std::min(p.rows() - 1, feet + StageContentCheck::kSightBelow);
        for (int row = top; row <= bottom; ++row) {
            for (int col = 0; col < kWidth; ++col) {
                // The insertion is tried only for needles and succeeds once for each, so a needle
                // visible from several stand cells gives a single fault.
                if (p.At(col, row) == Cell::Needle && needles.insert({col, row}).second) {
                    faults.push_back(name + ": a needle at " + Place(col, row) + " tells the sides apart" + from);
                }
            }
            // Half the columns are enough because each is compared with its mirror partner: 0 with
            // 17, up to 8 with 9.
            for (int col = 0; col < kWidth / 2; ++col) {
                if (Drawn(p, col, row) != Drawn(p, kWidth - 1 - col, row)) {
                    // try_emplace leaves an earlier entry alone, so the first stand cell to see
                    // the row stays in the message. One difference settles the row, hence the
                    // break.
                    uneven.try_emplace(row, col, from);
                    break;
                }
            }
        }
    }
    // One fault for each run of neighbouring uneven rows.
    for (auto it = uneven.begin(); it != uneven.end();) {
        // The map is sorted by row, so a run is a stretch of keys that rise by one. Uneven rows 3,
        // 4, 5 and 9 become \"rows 4-6\" and \"row 10\", since messages count from 1. Column and
        // stand cell are those of the run's first row.
        auto last = it;
        while (std::next(last) != uneven.end() && std::next(last)->first == last->first + 1) ++last;
        const int col = it->second.first;
        std::string rows = "row " + std::to_string(it->first + 1) + " is";
        if (last != it) rows = "rows " + std::to_string(it->first + 1) + "-" + std::to_string(last->first + 1) + " are";
        // The partner of column col is kWidth - 1 - col, which counted from 1 is kWidth - col:
        // column 1 is set against column 18.
        faults.push_back(name + ": " + rows + " not mirror-symmetric (" + Place(col, it->first) + " differs from column " +
                         std::to_string(kWidth - col) + "), the sides can be told apart" + it->second.second);
        it = std::next(last);
    }
}

void CheckContinueRoom(const StagePiece& p, const std::string& name, std::vector<std::string>& faults) {
    int landingCol, landing;
    if (!StageRoute::FirstLanding(p, landingCol, landing)) return;  // reported as a fault of its own
    // `landing` is the feet row, so landing + 1 is the cell stood on, and the limit lies one unit
    // above that cell's offset.
    const float groundTop = p.CellOffset(landingCol, landing + 1).y + 1.0f;
    for (int row = 0; row < p.rows(); ++row) {
        for (int col = 0; col < kWidth; ++col) {
            if (p.At(col, row) != Cell::Needle) continue;
            const float back = p.CellOffset(col, row).y + kContinueRise;
            int backCol, backRow;
            // Only backRow is used. The point lies on the centre line between two columns, so both
            // are scanned below instead of the single column returned here.
            StageRoute::CellAt(p, {0.0f, back}, backCol, backRow);
            std::string why;
            // A point exactly level with the limit already counts as below the ground.
            if (back <= groundTop) {
                why = "below the first landing's ground";
            } else {
                // Scans down to the feet row inclusive and stops at the first obstacle, as `why`
                // is then filled. Blocks and needles obstruct; triggers and decorations do not.
                for (int r = backRow; r <= landing && why.empty(); ++r) {
                    for (int c : {kCentreLeft, kCentreRight}) {
                        const Cell cell = p.At(c, r);
                        if (cell == Cell::Block || cell == Cell::Needle) {
                            why = "with " + Place(c, r) + " in the way down to the first landing";
                            break;
                        }
                    }
                }
            }
            if (!why.empty()) {
                faults.push_back(name + ": a continue from the needles at " + Place(col, row) +
                                 " would come back inside the rock, " + why);
            }
        }
    }
}

}  // namespace

StageContentCheck::Outcome StageContentCheck::Walk(const StagePiece& piece, const std::vector<int>& sides) {
    int col, row;
    bool sawCamera = false;
    // A piece without a first landing is judged by what the centre fall meets instead. This is how
    // an end piece yields Diamond; anything other than a diamond or needles is Stuck.
    if (!StageRoute::FirstLanding(piece, col, row)) {
        row = piece.startRow();
        const Cell first = Fall(piece, kCentreRight, row, sawCamera);
        if (first == Cell::Diamond) return Outcome::Diamond;
        if (first == Cell::Needle) return Outcome::Needles;
        return Outcome::Stuck;
    }
    for (int side : sides) {
        const StageMove end = StageRoute::Follow(piece, col, row, side).end;
        // A walk that ends in anything but a committing fall cannot reach the next landing, so the
        // remaining sides are not tried.
        if (end.kind != StageMove::Commit) return Outcome::Stuck;
        col = end.col;
        row = end.row + 1;
        const Cell stop = Fall(piece, col, row, sawCamera);
        if (stop == Cell::Needle) return Outcome::Needles;
        // A door counts only if one of the committing falls of this walk has already passed a
        // camera trigger. The flag survives from landing to landing, but triggers met on the first
        // fall or while walking do not set it.
        if (stop == Cell::DoorTrigger) return sawCamera ? Outcome::Door : Outcome::Stuck;
        if (stop == Cell::Diamond) return Outcome::Diamond;
        if (stop != Cell::Block) return Outcome::Stuck;
        --row;  // a new landing: the feet stand above the block
    }
    // Reached when the sides run out while the character still stands on a block, which includes
    // an empty `sides`.
    return Outcome::Stuck;
}

// The order of the tests matters: end pieces leave early because they have no route, and an empty
// route returns before the code that reads route()[0].
std::vector<std::string> StageContentCheck::CheckPiece(const StagePiece& p) {
    std::vector<std::string> faults;
    const std::string name = Name(p);
    const int s = p.startRow();
    if (p.open() && !(p.category() == StageManager::START && p.number() == 1)) {
        faults.push_back(name + ": only level 1's start piece may be open");
    }
    if (p.category() == StageManager::START) {
        if (!Solid(p.At(kCentreLeft, s + 1)) || !Solid(p.At(kCentreRight, s + 1))) {
            faults.push_back(name + ": the start point does not stand on ground");
        }
    }
    if (p.category() == StageManager::END) {
        int row = s;
        bool sawCamera = false;
        if (Fall(p, kCentreRight, row, sawCamera) != Cell::Diamond) {
            faults.push_back(name + ": the diamond is not straight below the start");
            // Fall has left `row` at the diamond only if it found one, so without it there is no
            // height to measure.
            return faults;
        }
        // A diamond in row 20 needs rows 10 to 19 free of blocks. Fall has already shown the rows
        // from the start down to the diamond to be free, so this can fail only if the diamond is
        // less than 10 rows below the start.
        for (int r = row - kDiamondRise; r < row; ++r) {
            if (Solid(p.At(kCentreRight, r))) {
                faults.push_back(name + ": the diamond has no " + std::to_string(kDiamondRise) +
                                 " free units above it to rise (" + Place(kCentreRight, r) + ")");
                break;
            }
        }
        return faults;
    }
    int landingCol, landing;
    // Checking goes on after this fault: Walk then reports another outcome, while the gap, blind
    // choice and continue checks find no landing and add nothing.
    if (!StageRoute::FirstLanding(p, landingCol, landing)) {
        faults.push_back(name + ": the fall from the start point down the centre lands on no ground");
    }
    if (p.route().empty()) {
        faults.push_back(name + ": a choice piece needs a route");
        return faults;
    }
    if (Walk(p, p.route()) != Outcome::Door) {
        std::string where;
        if (int c, r; StageRoute::FirstLanding(p, c, r)) {
            // Retraces only the first side to find where the walk got stuck, so a route that fails
            // after a later landing is reported without a place.
            const StageMove end = StageRoute::Follow(p, c, r, p.route()[0]).end;
            if (end.kind == StageMove::Stuck) where = " (stuck at " + Place(end.col, end.row) + ")";
        }
        faults.push_back(name + ": its route does not pass a camera trigger and a door" + where);
    }
    // One side is enough, because the wrong turn at the first landing has to be fatal in its first
    // fall: for a route of 1, -1 this tries just -1. Coming to rest on a block gives Stuck and is
    // a fault.
    std::vector<int> wrong = {-p.route()[0]};
    if (Walk(p, wrong) != Outcome::Needles) {
        faults.push_back(name + ": the wrong side (" + Side(wrong[0]) + ") does not end in needles");
    }
    CheckSafeSide(p, name, faults);
    CheckGaps(p, name, faults);
    if (!p.open()) CheckBlindChoice(p, name, faults);
    CheckContinueRoom(p, name, faults);
    return faults;
}

StageContentCheck::Result StageContentCheck::CheckPieces(const std::vector<StagePiece>& pieces) {
    Result result;
    result.pieces = static_cast<int>(pieces.size());
    struct Seen {
        // Points into the caller's vector, which stays unchanged while `looks` is in use.
        const StagePiece* piece;
        std::string shape;  // empty without a first landing
    };
    std::map<std::string, Seen> looks;  // the first choice piece of each look
    std::set<std::string> shapes;
    for (const StagePiece& p : pieces) {
        for (std::string& f : CheckPiece(p)) result.faults.push_back(std::move(f));
        // End pieces have had their own check above and are in the piece count, but take no part
        // in the looks and shapes.
        if (!IsChoice(p)) continue;
        std::string shape;
        if (int col, feet; StageRoute::FirstLanding(p, col, feet)) {
            shape = Shape(p, feet, false);
            // Of a shape and its mirror the smaller string is stored, so two pieces that mirror
            // each other insert the same key and count once.
            shapes.insert(std::min(shape, Shape(p, feet, true)));
        }
        // `first` is true when the look was new. Later pieces are compared with that first one
        // only, not with each other.
        const auto [it, first] = looks.try_emplace(p.look(), Seen{&p, shape});
        if (first) continue;
        const StagePiece& other = *it->second.piece;
        const std::string pair = Name(other) + " and " + Name(p);
        // Only landings that both routes have are compared, so routes 1 and 1, -1 do not conflict.
        // The first difference ends the loop with one fault for the pair.
        const std::size_t common = std::min(other.route().size(), p.route().size());
        for (std::size_t i = 0; i < common; ++i) {
            if (other.route()[i] == p.route()[i]) continue;
            result.faults.push_back("look " + p.look() + ": " + pair + " have different safe sides (" +
                                    Side(other.route()[i]) + " and " + Side(p.route()[i]) + " at landing " +
                                    std::to_string(i + 1) + ")");
            break;
        }
        // An open piece shows what the wrong side holds; its blocks may differ there.
        if (shape != it->second.shape && !other.open() && !p.open()) {
            result.faults.push_back("look " + p.look() + ": " + pair +
                                    " have different visible shapes around the first landing");
        }
    }
    result.looks = static_cast<int>(looks.size());
    result.shapes = static_cast<int>(shapes.size());
    return result;
}

std::vector<std::string> StageContentCheck::CheckTiles(const std::vector<StagePiece>& pieces, std::string_view sheet) {
    std::set<std::string> frames;
    std::istringstream in{std::string(sheet)};
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string word, frame;
        // Takes the second word of each line whose first word is exactly \"frame\"; leading blanks
        // are skipped, and the rest of the line is ignored.
        if (words >> word >> frame && word == "frame") frames.insert(frame);
    }
    std::vector<std::string> faults;
    std::set<std::string> looks;
    for (const StagePiece& p : pieces) {
        // The added blank gives end pieces a key of their own. Otherwise an end piece seen first
        // would use up the look, and the decoration a choice piece of that look needs would go
        // unchecked.
        if (!looks.insert(p.look() + (IsChoice(p) ? "" : " ")).second) continue;
        // End pieces hold no choice: their decoration may be the game's default twinkle.
        for (const char* kind : {"block_", "deco_"}) {
            if (*kind == 'd' && !IsChoice(p)) continue;
            if (!frames.count(kind + p.look())) {
                faults.push_back("look " + p.look() + " (" + Name(p) + "): no tile " + kind + p.look() +
                                 " in Sprites/stage.sprite");
            }
        }
    }
    return faults;
}

StageContentCheck::Result StageContentCheck::Run() {
    const StagePieceLibrary& library = StagePieceLibrary::Instance();
    std::vector<StagePiece> pieces;
    for (const auto& [key, piece] : library.pieces()) pieces.push_back(piece);
    Result result = CheckPieces(pieces);
    std::vector<std::string> faults = library.errors();
    for (std::string& f : result.faults) faults.push_back(std::move(f));
    // Loaded once, because both the tile check and StageLookCheck read the same text.
    const std::string stageSheet = Resources::LoadText("Sprites/stage.sprite").value_or("");
    for (std::string& f : CheckTiles(pieces, stageSheet)) faults.push_back(std::move(f));
    for (std::string& f : StageLookCheck::Check(pieces, stageSheet, Resources::LoadText("Sprites/wall.sprite").value_or(""))) {
        faults.push_back(std::move(f));
    }
    const auto& levels = StageInfoMaster::Dic();
    const auto& depths = StageDataMaster::Dic();
    // The table's size serves as the highest level, so the level keys must run from 1 without a
    // gap for levels.at(level) to find each one.
    for (int level = 1; level <= static_cast<int>(levels.size()); ++level) {
        if (!library.Find(StageManager::START, level)) faults.push_back("level " + std::to_string(level) + ": no start piece");
        for (int depth = 1; depth <= levels.at(level).max_depth; ++depth) {
            // Level 3, depth 12 has the key 30012.
            const auto it = depths.find(level * 10000 + depth);
            if (it == depths.end()) continue;  // the table check reports it
            if (!library.Find(it->second.category, it->second.number)) {
                faults.push_back("Masters/stage_data: key " + std::to_string(it->first) + ": no piece " +
                                 std::to_string(it->second.category) + " " + std::to_string(it->second.number));
            }
        }
    }
    // The strings in result.faults were moved out above; the joined list, with the library's
    // errors first, replaces them while the counts from CheckPieces stay.
    result.faults = std::move(faults);
    return result;
}
