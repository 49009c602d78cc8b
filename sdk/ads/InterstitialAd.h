#pragma once
// A full-screen interstitial ad of one ad unit: load it, ask whether it is loaded, show it,
// destroy it. Its events are raised on the network's thread (see AdEvent, FullScreenAd).
// Main thread; destroying the object destroys the ad.

#include <memory>
#include <string>

#include "sdk/ads/AdEvent.h"
#include "sdk/ads/AdEventArgs.h"
#include "sdk/ads/AdRequest.h"

namespace ads {

class FullScreenAd;

class InterstitialAd {
public:
    explicit InterstitialAd(std::string adUnitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    // Opens the ad if it is loaded; it closes after the network's `length` seconds, or
    // earlier when the viewer closes it.
    void Show();
    // No event of this ad reaches a handler after this returns.
    void Destroy();
    const std::string& AdUnitId() const;

private:
    std::shared_ptr<FullScreenAd> ad_;

public:
    AdEvent<>& OnAdLoaded;
    AdEvent<const AdError&>& OnAdFailedToLoad;
    AdEvent<>& OnAdOpening;
    AdEvent<>& OnAdClosed;
};

}  // namespace ads
