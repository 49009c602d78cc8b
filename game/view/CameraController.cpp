/*
 * Forwards change notifications to two cameras: phase and depth changes restart the main one, a
 * level change or door only sets its target x, and a resize reaches both.
 */
#include "game/view/CameraController.h"

#include "engine/core/GameObject.h"
#include "game/flow/GameState.h"
#include "game/view/BackgroundCameraBehaviour.h"
#include "game/view/MainCameraBehaviour.h"

void CameraController::ChangedPhase() {
    mainCamera->Restart();
}

void CameraController::ChangedLevel() {
    mainCamera->SetTargetPosX(_gc->GetCurrentStartPos().x);
}

void CameraController::ChangedDepth() {
    mainCamera->Restart();
}

void CameraController::ChangedScreenSize() {
    mainCamera->Resize();
    backgroundCamera->Resize();
}

void CameraController::PrepareNextDepth() {
    // Ties go to the even integer: 2.5 gives 2, 3.5 gives 4.
    mainCamera->SetTargetPosX(RoundHalfEven(_gc->GetPlayerPos().x));
}
