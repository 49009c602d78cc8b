/*
 * Forwards each call to a shared FullScreenAd and exposes its events by reference.
 */
#include "sdk/ads/InterstitialAd.h"

#include <utility>

#include "sdk/ads/FullScreenAd.h"

namespace ads {

// The references bind to members of *ad_, so ad_ must stay declared before them.
InterstitialAd::InterstitialAd(std::string adUnitId)
    : ad_(std::make_shared<FullScreenAd>(AdKind::Interstitial, std::move(adUnitId))),
      OnAdLoaded(ad_->onAdLoaded),
      OnAdFailedToLoad(ad_->onAdFailedToLoad),
      OnAdOpening(ad_->onAdOpening),
      OnAdClosed(ad_->onAdClosed) {}

// Pending actions may still own the ad, so releasing ad_ alone would not stop its events.
InterstitialAd::~InterstitialAd() { ad_->Destroy(); }

void InterstitialAd::LoadAd(const AdRequest& request) { ad_->LoadAd(request); }
bool InterstitialAd::IsLoaded() const { return ad_->IsLoaded(); }
void InterstitialAd::Show() { ad_->Show(); }
void InterstitialAd::Destroy() { ad_->Destroy(); }
const std::string& InterstitialAd::AdUnitId() const { return ad_->AdUnitId(); }

}  // namespace ads
