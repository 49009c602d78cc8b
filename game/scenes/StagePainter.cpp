/*
 * Paints pending stage pictures one per work-ahead step, nearest level first. Start finds the game
 * state and registers PaintNext, which rereads phase and level at each step and asks Next for a
 * picture. Painted ones stay listed and are skipped by their texture's flag.
 */
#include "game/scenes/StagePainter.h"

#include <climits>

#include "game/flow/AbstractBehaviour.h"
#include "game/flow/GameState.h"
#include "game/flow/Phase.h"
#include "game/stage/StageManager.h"

namespace {

// How many levels on from `level` the picture's nearest level is; INT_MAX for a spare piece.
int LevelsOn(const StagePainter::Picture& picture, int level, int levelCount) {
    int nearest = INT_MAX;
    for (int l : picture.levels) {
        // The second modulo wraps levels already passed: of 10, from level 9 to 2, -7 becomes 3.
        const int on = levelCount > 0 ? ((l - level) % levelCount + levelCount) % levelCount : 0;
        if (on < nearest) nearest = on;
    }
    return nearest;
}

}  // namespace

const Texture* StagePainter::Next(const std::vector<Picture>& pictures, int level, int levelCount, bool inPlay) {
    const Texture* best = nullptr;
    // In play, only distances 0 and 1 pass.
    int bestOn = inPlay ? 2 : INT_MAX;
    for (const Picture& picture : pictures) {
        if (picture.texture->painted()) continue;
        const int on = LevelsOn(picture, level, levelCount);
        // A spare piece's INT_MAX can't beat the starting INT_MAX, so equality admits the first
        // one outside play.
        if (on < bestOn || (!best && on == bestOn && !inPlay)) {
            best = picture.texture.get();
            bestOn = on;
        }
    }
    return best;
}

void StagePainter::Start() {
    gc_ = AbstractBehaviour::FindGameController(gameObject());
    AddWorkAhead([this] { return PaintNext(); });
}

bool StagePainter::PaintNext() {
    const int phase = gc_ ? gc_->Phase() : phase::ENTRY;
    const bool inPlay = phase == phase::PLAY || phase == phase::CLEAR;
    const int level = gc_ ? gc_->Level() : 1;
    if (const Texture* next = Next(pictures_, level, StageManager::Instance().GetMaxLevel(), inPlay)) {
        next->Paint();
        return true;
    }
    // In play, null may just mean that farther pictures must wait, so the list stays.
    if (!inPlay) pictures_.clear();  // every picture is painted: later frames have nothing to look through
    return false;
}
