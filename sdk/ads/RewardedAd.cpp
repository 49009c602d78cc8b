/*
 * Forwards each call to a shared FullScreenAd of the rewarded kind, the kind that can schedule a
 * reward.
 */
#include "sdk/ads/RewardedAd.h"

#include <utility>

#include "sdk/ads/FullScreenAd.h"

namespace ads {

// ad_ must stay declared before the references, which bind to its events.
RewardedAd::RewardedAd(std::string adUnitId)
    : ad_(std::make_shared<FullScreenAd>(AdKind::Rewarded, std::move(adUnitId))),
      OnAdLoaded(ad_->onAdLoaded),
      OnAdFailedToLoad(ad_->onAdFailedToLoad),
      OnUserEarnedReward(ad_->onUserEarnedReward),
      OnAdOpening(ad_->onAdOpening),
      OnAdClosed(ad_->onAdClosed) {}

// Scheduled actions can keep the ad alive past this object, so it is destroyed explicitly.
RewardedAd::~RewardedAd() { ad_->Destroy(); }

void RewardedAd::LoadAd(const AdRequest& request) { ad_->LoadAd(request); }
bool RewardedAd::IsLoaded() const { return ad_->IsLoaded(); }
void RewardedAd::Show() { ad_->Show(); }
void RewardedAd::Destroy() { ad_->Destroy(); }
const std::string& RewardedAd::AdUnitId() const { return ad_->AdUnitId(); }

}  // namespace ads
