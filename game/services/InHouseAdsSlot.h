#pragma once
// What the ad manager asks of the in-house promotion window when an interstitial slot comes
// up: whether the window takes this slot, and to open it. The window implements it and
// registers itself with AdManager::InHouseAdsModel.

#include <functional>

class InHouseAdsSlot {
public:
    virtual ~InHouseAdsSlot() = default;

    // Decides (and records) whether the window takes this slot.
    virtual bool IsShowInHouseAd() = 0;
    // Opens the window; `cb` (may be empty) is called when the user closes it.
    virtual void Show(std::function<void()> cb) = 0;
};
