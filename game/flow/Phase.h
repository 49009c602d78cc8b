#pragma once
// The game's phases, in their order: entry, stage select, play, continue, clear. Their own
// header, so that the controllers' base can dispatch on them without knowing the game
// controller; GameController keeps the names (`GameController::PLAY`).

namespace phase {
enum PHASE : int { ENTRY = 0, STAGE_SELECT = 1, PLAY = 2, CONTINUE = 3, CLEAR = 4 };
}  // namespace phase
