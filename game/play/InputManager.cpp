/*
 * Fetches the InputManager held by the current GameServices, handing over a factory because the
 * constructor is private.
 */
#include "game/play/InputManager.h"

#include "game/services/GameServices.h"

InputManager& InputManager::Instance() {
    return GameServices::Current().input.GetOrMake([] { return new InputManager(); });
}
