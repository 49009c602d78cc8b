#include "game/view/CameraController.h"

#include "engine/core/GameObject.h"
#include "game/flow/GameState.h"
#include "game/view/BackgroundCameraBehaviour.h"
#include "game/view/MainCameraBehaviour.h"

MainCameraBehaviour* CameraController::_Main() const {
    return mainCamera ? mainCamera->GetComponent<MainCameraBehaviour>() : nullptr;
}

BackgroundCameraBehaviour* CameraController::_Background() const {
    return backgroundCamera ? backgroundCamera->GetComponent<BackgroundCameraBehaviour>() : nullptr;
}

void CameraController::ChangedPhase() {
    if (MainCameraBehaviour* m = _Main()) m->Restart();
}

void CameraController::ChangedLevel() {
    if (MainCameraBehaviour* m = _Main()) m->SetTargetPosX(_gc->GetCurrentStartPos().x);
}

void CameraController::ChangedDepth() {
    if (MainCameraBehaviour* m = _Main()) m->Restart();
}

void CameraController::ChangedScreenSize() {
    if (MainCameraBehaviour* m = _Main()) m->Resize();
    if (BackgroundCameraBehaviour* b = _Background()) b->Resize();
}

void CameraController::PrepareNextDepth() {
    if (MainCameraBehaviour* m = _Main()) m->SetTargetPosX(RoundHalfEven(_gc->GetPlayerPos().x));
}
