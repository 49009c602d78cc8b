// Stage pieces on any text: a piece parses with a known look, a category and number, a
// route of sides and a grid of known cells with one start point, or it is refused with
// "line N: reason". A parsed piece then goes through the route's moves and the content check's
// walk, the way stage_check and the game's tests read every shipped piece: it ends, whatever
// the grid, and every move ends on a stand cell one to four columns toward its side.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/stage/StageContentCheck.h"
#include "game/stage/StagePiece.h"
#include "game/stage/StageRoute.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<StagePiece> piece = StagePiece::Parse(text, error);
    if (!piece) {
        FUZZ_CHECK(error.rfind("line ", 0) == 0);
        return 0;
    }
    FUZZ_CHECK(piece->category() >= 0 && piece->number() >= 1 && !piece->look().empty());
    for (int side : piece->route()) FUZZ_CHECK(side == -1 || side == 1);
    FUZZ_CHECK(piece->rows() > 0 && piece->startRow() >= 0 && piece->startRow() < piece->rows());
    int starts = 0;
    for (int row = -1; row <= piece->rows(); ++row) {
        for (int column = -1; column <= StagePiece::kWidth; ++column) {
            const StagePiece::Cell cell = piece->At(column, row);
            const bool inside = row >= 0 && row < piece->rows() && column >= 0 && column < StagePiece::kWidth;
            FUZZ_CHECK(inside || cell == StagePiece::Cell::Empty);
            FUZZ_CHECK(std::string_view(".#^cdt*+S").find(static_cast<char>(cell)) != std::string_view::npos);
            if (cell == StagePiece::Cell::Start) {
                ++starts;
                FUZZ_CHECK(row == piece->startRow());
            }
        }
    }
    FUZZ_CHECK(starts == 1);
    const Vec2 start = piece->CellOffset(StagePiece::kWidth / 2, piece->startRow());
    FUZZ_CHECK(start.x == 0 && start.y == 0);

    const auto standCell = [&](int c, int r) {
        return piece->At(c, r) != StagePiece::Cell::Block && piece->At(c, r + 1) == StagePiece::Cell::Block;
    };
    for (int row = 0; row < piece->rows(); ++row) {
        for (int column = 0; column < StagePiece::kWidth; ++column) {
            if (!standCell(column, row)) continue;
            for (int side : {-1, 1}) {
                const StageMove m = StageRoute::Next(*piece, column, row, side);
                if (m.kind == StageMove::Stuck || m.kind == StageMove::Commit) continue;
                const int steps = (m.col - column) * side;
                FUZZ_CHECK(steps >= 1 && steps <= 4 && standCell(m.col, m.row));
            }
        }
    }
    for (int side : {-1, 1}) {
        for (const auto& [c, r] : StageRoute::StandCellsToward(*piece, side)) FUZZ_CHECK(standCell(c, r));
    }

    StageContentCheck::CheckPiece(*piece);
    StageContentCheck::Walk(*piece, piece->route());
    StageContentCheck::Walk(*piece, {-1, 1, -1, 1});
    return 0;
}
