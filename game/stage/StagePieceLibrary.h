#pragma once
// Every stage piece of the game, read once from the .stage files in the resource folder's
// "Stages/" and found by category and number.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/stage/StagePiece.h"

class StagePieceLibrary {
public:
    static const StagePieceLibrary& Instance();
    // Forgets the pieces; the next use reads them again (tests, a changed resource folder).
    static void Unload();

    // The piece of that category and number, or nullptr.
    const StagePiece* Find(int category, int number) const;
    const std::map<std::pair<int, int>, StagePiece>& pieces() const { return pieces_; }
    // Faults found while reading ("Stages/x.stage: line 3: reason"), in file order.
    const std::vector<std::string>& errors() const { return errors_; }

private:
    StagePieceLibrary();
    std::map<std::pair<int, int>, StagePiece> pieces_;
    std::vector<std::string> errors_;
};
