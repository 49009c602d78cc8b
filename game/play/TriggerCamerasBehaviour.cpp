/*
 * Asks the game controller, if there is one, to prepare the next depth when any collider enters.
 */
#include "game/play/TriggerCamerasBehaviour.h"

#include "game/flow/GameState.h"

void TriggerCamerasBehaviour::OnTriggerEnter2D(Collider2D&) {
    if (_gc) _gc->PrepareNextDepth();
}
