#pragma once
// Hands the in-house window to the ad manager when the scene is created, and starts it hidden.

#include "engine/core/Behaviour.h"
#include "engine/core/Wire.h"

class InHouseAdsModel;

class InHouseAdsController : public Behaviour {
public:
    Wire<InHouseAdsModel> _InHouseAdsModel{this, "_InHouseAdsModel"};

    void Awake() override;
    void OnDestroy() override;
};
