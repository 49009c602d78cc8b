#pragma once
// The game's phases, in their order: entry, stage select, play, continue, clear. Their own
// header, so that the controllers' base can dispatch on them without knowing the game
// controller; every file names them `phase::PLAY` etc. The phases' table, one
// row each with its name and handler, is AbstractController::kPhases.

namespace phase {
enum PHASE : int { ENTRY = 0, STAGE_SELECT = 1, PLAY = 2, CONTINUE = 3, CLEAR = 4 };
// How many phases there are: the values 0 ... COUNT - 1.
inline constexpr int COUNT = CLEAR + 1;
}  // namespace phase
