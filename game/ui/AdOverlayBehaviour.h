#pragma once
// The look of a shown network ad: a full-screen "Advertisement" panel with a countdown and
// a close button. Closing before the countdown ends grants no reward.

#include "engine/core/Behaviour.h"
#include "engine/core/Wire.h"
#include "sdk/ads/AdDisplay.h"

class Button;
class Text;

class AdOverlayBehaviour : public Behaviour, public ads::AdDisplay {
public:
    Wire<GameObject> panel{this, "panel"};  // shown while an ad is on
    Wire<Text> countdownText{this, "countdownText"};
    Wire<Button> closeButton{this, "closeButton"};

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void AdOpened(ads::AdKind kind, double lengthSeconds, bool rewarded) override;
    void AdClosed(ads::AdKind kind) override;
};
