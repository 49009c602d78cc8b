/*
 * Publishes the collected key bits; a second call in the same frame would wipe them.
 */
#include "game/play/KeyLatchBehaviour.h"

void KeyLatchBehaviour::Update() { InputManager::Instance().UpdateKeyEvent(); }
