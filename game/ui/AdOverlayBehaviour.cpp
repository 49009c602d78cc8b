/*
 * Registers itself as the ad SDK's display, so the SDK's open and close calls show and hide the
 * panel. The close button only asks the SDK to close the ad.
 */
#include "game/ui/AdOverlayBehaviour.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/ads/MobileAds.h"

void AdOverlayBehaviour::Awake() {
    ads::MobileAds::Instance().SetDisplay(this);
    panel->SetActive(false);
    closeButton->onClick.AddListener([] { ads::MobileAds::Instance().CloseShownAd(); });
    // The panel's labels are laid out before an ad first shows.
    AddWorkAhead([this] { return Text::PrepareOneUnder(*panel); });
}

// Keeps the SDK from holding a pointer to a destroyed object.
void AdOverlayBehaviour::OnDestroy() { ads::MobileAds::Instance().SetDisplay(nullptr); }

void AdOverlayBehaviour::Update() {
    if (!panel->activeSelf()) return;
    const double left = ads::MobileAds::Instance().ShownAdTimeLeft();
    // Rounding up shows 5 at 4.2 seconds, and 0 only once the time is up.
    countdownText->text = std::to_string(static_cast<int>(std::ceil(std::max(0.0, left))));
}

void AdOverlayBehaviour::AdOpened(ads::AdKind, double, bool) {
    panel->SetActive(true);
    // Fills in the countdown at once; the panel must already be active, or Update returns early.
    Update();
}

void AdOverlayBehaviour::AdClosed(ads::AdKind) {
    panel->SetActive(false);
}
