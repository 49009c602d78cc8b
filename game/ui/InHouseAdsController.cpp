/*
 * Registers the in-house window with the ad manager in Awake and withdraws it in OnDestroy, so the
 * two calls stay paired.
 */
#include "game/ui/InHouseAdsController.h"

#include "engine/core/GameObject.h"
#include "game/services/AdManager.h"
#include "game/ui/InHouseAdsModel.h"

void InHouseAdsController::Awake() {
    AdManager::Instance().InHouseAdsModel(_InHouseAdsModel);
    _InHouseAdsModel->gameObject().SetActive(false);
}

void InHouseAdsController::OnDestroy() { AdManager::Instance().ForgetInHouseAdsModel(_InHouseAdsModel); }
