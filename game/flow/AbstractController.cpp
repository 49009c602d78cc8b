#include "game/flow/AbstractController.h"

void AbstractController::Start() { _isWait = false; }

void AbstractController::Update() {
    if (_isWait) return;
    switch (_GetCurrentPhase()) {
        case 0: _UpdateEntry(); break;
        case 1: _UpdateStageSelect(); break;
        case 2: _UpdatePlay(); break;
        case 3: _UpdateContinue(); break;
        case 4: _UpdateClear(); break;
        default: break;
    }
}
