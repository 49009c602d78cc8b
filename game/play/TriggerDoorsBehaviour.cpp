/*
 * Passes a trigger entry to _gc as one depth step.
 */
#include "game/play/TriggerDoorsBehaviour.h"

#include "game/flow/GameState.h"

void TriggerDoorsBehaviour::OnTriggerEnter2D(Collider2D&) {
    if (_gc) _gc->GoToNextDepth();
}
