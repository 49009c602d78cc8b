#pragma once
// What puts a shown ad on the screen (the windowed game's "Advertisement" overlay). Set with
// MobileAds::SetDisplay; without one (headless) an ad is simply on for its length.
//
// Both calls come on the main thread. While an ad is on, the display reads
// MobileAds::ShownAdTimeLeft() for its countdown and may end the ad early with
// MobileAds::CloseShownAd(), which grants no reward. An ad left alone ends by itself when
// its time is up (a rewarded one with its reward, when the network is set to give it).

#include "sdk/ads/AdKind.h"

namespace ads {

class AdDisplay {
public:
    virtual ~AdDisplay() = default;

    // An ad opened; it lasts `lengthSeconds` (network clock) unless closed early.
    virtual void AdOpened(AdKind kind, double lengthSeconds, bool rewarded) = 0;
    // The ad on screen closed (by itself, by CloseShownAd, or because it was destroyed).
    virtual void AdClosed(AdKind kind) = 0;
};

}  // namespace ads
