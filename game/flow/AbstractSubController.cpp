/*
 * Takes its phase from the game controller that Start finds by tag; with none found the phase is
 * -1 and no handler runs.
 */
#include "game/flow/AbstractSubController.h"

#include "engine/core/Log.h"
#include "game/flow/AbstractBehaviour.h"
#include "game/flow/GameState.h"

void AbstractSubController::Start() {
    // An override of Start must call this one, or _gc stays null.
    AbstractController::Start();
    _gc = AbstractBehaviour::FindGameController(gameObject());
}

int AbstractSubController::_GetCurrentPhase() { return _gc ? _gc->Phase() : -1; }

void AbstractSubController::ChangedPhase() { Log::Debug("AbstractController ChangedPhase"); }
void AbstractSubController::ChangedLevel() { Log::Debug("AbstractController ChangedLevel"); }
void AbstractSubController::ChangedDepth() { Log::Debug("AbstractController ChangedDepth"); }
void AbstractSubController::ChangedScreenSize() { Log::Debug("AbstractController ChangedScreenSize"); }
