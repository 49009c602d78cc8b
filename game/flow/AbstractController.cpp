#include "game/flow/AbstractController.h"

void AbstractController::Start() { _isWait = false; }

void AbstractController::Update() {
    if (_isWait) return;
    switch (_GetCurrentPhase()) {
        case phase::ENTRY: _UpdateEntry(); break;
        case phase::STAGE_SELECT: _UpdateStageSelect(); break;
        case phase::PLAY: _UpdatePlay(); break;
        case phase::CONTINUE: _UpdateContinue(); break;
        case phase::CLEAR: _UpdateClear(); break;
        default: break;
    }
}
