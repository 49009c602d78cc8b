#pragma once
// Hands the in-house window to the ad manager when the scene is created, and starts it hidden.

#include "engine/core/Behaviour.h"

class InHouseAdsModel;

class InHouseAdsController : public Behaviour {
public:
    InHouseAdsModel* _InHouseAdsModel = nullptr;

    void Awake() override;
    void OnDestroy() override;
};
