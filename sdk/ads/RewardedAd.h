#pragma once
// A full-screen rewarded ad of one ad unit: load it, ask whether it is loaded, show it,
// destroy it. A viewer who watches it to the end earns the reward (OnUserEarnedReward,
// raised before OnAdClosed); one who closes it early does not. The network's `reward`
// setting says which kind of viewer a headless run has. Events are raised on the network's
// thread (see AdEvent, FullScreenAd). Main thread; destroying the object destroys the ad.

#include <memory>
#include <string>

#include "sdk/ads/AdEvent.h"
#include "sdk/ads/AdEventArgs.h"
#include "sdk/ads/AdRequest.h"

namespace ads {

class FullScreenAd;

class RewardedAd {
public:
    explicit RewardedAd(std::string adUnitId);
    ~RewardedAd();
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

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
    AdEvent<const AdReward&>& OnUserEarnedReward;
    AdEvent<>& OnAdOpening;
    AdEvent<>& OnAdClosed;
};

}  // namespace ads
