#include "game/stage/StageContentCheck.h"

#include <cmath>

#include "game/stage/StageDataMaster.h"
#include "game/stage/StageInfoMaster.h"
#include "game/stage/StageManager.h"
#include "game/stage/StagePieceLibrary.h"

namespace {

using Cell = StagePiece::Cell;
constexpr int kCentreLeft = StagePiece::kWidth / 2 - 1;  // the two columns either side of the centre line
constexpr int kCentreRight = StagePiece::kWidth / 2;
constexpr float kContinueRise = 20.0f;

std::string Name(const StagePiece& p) {
    return "piece " + std::to_string(p.category()) + " " + std::to_string(p.number());
}

bool Solid(Cell c) { return c == Cell::Block; }

// Falls down column `col` from `row`; returns the first cell that stops or judges the fall,
// and sets `row` to it. Triggers are passed through (the camera trigger is noted).
Cell Fall(const StagePiece& p, int col, int& row, bool& sawCamera) {
    for (; row < p.rows(); ++row) {
        const Cell c = p.At(col, row);
        if (c == Cell::CameraTrigger) sawCamera = true;
        if (c == Cell::Block || c == Cell::Needle || c == Cell::DoorTrigger || c == Cell::Diamond) return c;
    }
    return Cell::Empty;
}

}  // namespace

StageContentCheck::Outcome StageContentCheck::Walk(const StagePiece& piece, const std::vector<int>& sides) {
    int row = piece.startRow();
    int col = kCentreRight;
    bool sawCamera = false;
    if (piece.category() != StageManager::START) {
        const Cell first = Fall(piece, col, row, sawCamera);
        if (first == Cell::Diamond) return Outcome::Diamond;
        if (first != Cell::Block) return Outcome::Stuck;
        --row;  // the feet stand in the row above the platform
    }
    for (int side : sides) {
        // Run along the platform until the ground ends, or a wall stops the run.
        while (Solid(piece.At(col, row + 1)) && !Solid(piece.At(col + side, row))) col += side;
        if (Solid(piece.At(col, row + 1))) return Outcome::Stuck;
        ++row;
        const Cell stop = Fall(piece, col, row, sawCamera);
        if (stop == Cell::Needle) return Outcome::Needles;
        if (stop == Cell::DoorTrigger) return sawCamera ? Outcome::Door : Outcome::Stuck;
        if (stop == Cell::Diamond) return Outcome::Diamond;
        if (stop != Cell::Block) return Outcome::Stuck;
        --row;
    }
    return Outcome::Stuck;
}

std::vector<std::string> StageContentCheck::CheckPiece(const StagePiece& p) {
    std::vector<std::string> faults;
    const std::string name = Name(p);
    const int s = p.startRow();
    if (p.category() == StageManager::START) {
        if (!Solid(p.At(kCentreLeft, s + 1)) || !Solid(p.At(kCentreRight, s + 1))) {
            faults.push_back(name + ": the start point does not stand on ground");
        }
    }
    if (p.category() == StageManager::END) {
        if (Walk(p, {}) != Outcome::Diamond) faults.push_back(name + ": the diamond is not straight below the start");
        return faults;
    }
    if (p.route().empty()) {
        faults.push_back(name + ": a choice piece needs a route");
        return faults;
    }
    if (Walk(p, p.route()) != Outcome::Door) faults.push_back(name + ": its route does not pass a camera trigger and a door");
    std::vector<int> wrong = p.route();
    wrong.resize(1);
    wrong[0] = -wrong[0];
    if (Walk(p, wrong) != Outcome::Needles) faults.push_back(name + ": the wrong side does not end in needles");

    // The first platform under the start: continues come back above it.
    int platform = s + (p.category() == StageManager::START ? 1 : 0);
    while (platform < p.rows() && !Solid(p.At(kCentreRight, platform))) ++platform;
    const float platformTop = p.CellOffset(kCentreRight, platform).y + 1.0f;
    for (int row = 0; row < p.rows(); ++row) {
        for (int col = 0; col < StagePiece::kWidth; ++col) {
            if (p.At(col, row) != Cell::Needle) continue;
            const float back = p.CellOffset(col, row).y + kContinueRise;
            const int backRow = s - static_cast<int>(std::floor(back));
            const bool open = p.At(kCentreLeft, backRow) != Cell::Block && p.At(kCentreRight, backRow) != Cell::Block;
            if (back <= platformTop || !open) {
                faults.push_back(name + ": a continue from the needles at row " + std::to_string(row + 1) +
                                 " would come back inside the rock");
            }
        }
    }
    return faults;
}

std::vector<std::string> StageContentCheck::Run() {
    const StagePieceLibrary& library = StagePieceLibrary::Instance();
    std::vector<std::string> faults = library.errors();
    for (const auto& [key, piece] : library.pieces()) {
        for (std::string& f : CheckPiece(piece)) faults.push_back(std::move(f));
    }
    const auto& levels = StageInfoMaster::Dic();
    const auto& depths = StageDataMaster::Dic();
    for (int level = 1; level <= static_cast<int>(levels.size()); ++level) {
        if (!library.Find(StageManager::START, level)) faults.push_back("level " + std::to_string(level) + ": no start piece");
        for (int depth = 1; depth <= levels.at(level).max_depth; ++depth) {
            const auto it = depths.find(level * 10000 + depth);
            if (it == depths.end()) continue;  // the table check reports it
            if (!library.Find(it->second.category, it->second.number)) {
                faults.push_back("Masters/stage_data: key " + std::to_string(it->first) + ": no piece " +
                                 std::to_string(it->second.category) + " " + std::to_string(it->second.number));
            }
        }
    }
    return faults;
}
