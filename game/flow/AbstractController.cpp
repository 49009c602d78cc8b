/*
 * Picks the current phase's handler from a table of member pointers each frame. The calls stay
 * virtual, so a subclass's override is what runs.
 */
#include "game/flow/AbstractController.h"

constexpr std::array<AbstractController::PhaseRow, phase::COUNT> AbstractController::kPhases = {{
    {phase::ENTRY, "ENTRY", &AbstractController::_UpdateEntry},
    {phase::STAGE_SELECT, "STAGE_SELECT", &AbstractController::_UpdateStageSelect},
    {phase::PLAY, "PLAY", &AbstractController::_UpdatePlay},
    {phase::CONTINUE, "CONTINUE", &AbstractController::_UpdateContinue},
    {phase::CLEAR, "CLEAR", &AbstractController::_UpdateClear},
}};

namespace {

constexpr bool RowsInIdOrder() {
    for (int i = 0; i < phase::COUNT; ++i) {
        if (AbstractController::kPhases[static_cast<std::size_t>(i)].id != i) return false;
    }
    return true;
}
// FindPhase goes by index, so a misplaced row would run another phase's handler; this stops the
// build instead.
static_assert(RowsInIdOrder(), "the phase table's row i must be phase i");

}  // namespace

const AbstractController::PhaseRow* AbstractController::FindPhase(int phase) {
    // A sub-controller without a game controller passes -1 and gets no row.
    return (phase >= 0 && phase < phase::COUNT) ? &kPhases[static_cast<std::size_t>(phase)] : nullptr;
}

void AbstractController::Start() { _isWait = false; }

void AbstractController::Update() {
    if (_isWait) return;
    if (const PhaseRow* row = FindPhase(_GetCurrentPhase())) (this->*row->handler)();
}
