#include "game/play/InputManager.h"

InputManager& InputManager::Instance() {
    static InputManager instance;
    return instance;
}
