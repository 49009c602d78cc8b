#pragma once
// The look of a shown network ad: a full-screen "Advertisement" panel with a countdown and
// a close button. Closing before the countdown ends grants no reward.

#include "engine/core/Behaviour.h"
#include "sdk/ads/AdDisplay.h"

class Text;

class AdOverlayBehaviour : public Behaviour, public ads::AdDisplay {
public:
    GameObject* panel = nullptr;  // shown while an ad is on
    Text* countdownText = nullptr;
    GameObject* closeButton = nullptr;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void AdOpened(ads::AdKind kind, double lengthSeconds, bool rewarded) override;
    void AdClosed(ads::AdKind kind) override;
};
