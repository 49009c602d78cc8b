#include "game/services/AdManager.h"

#include "game/flow/GameController.h"
#include "game/flow/MyDebug.h"
#include "game/services/SaveManager.h"
#include "sdk/ads/MainThreadDispatcher.h"
#include "sdk/ads/MobileAds.h"

namespace {
// Ad unit identifiers: settings of the build, not secrets.
constexpr const char* kLiveInterstitial = "ca-app-pub-depthrun/interstitial-live";
constexpr const char* kLiveRewarded = "ca-app-pub-depthrun/rewarded-live";
constexpr const char* kTestInterstitial = "ca-app-pub-test/interstitial";
constexpr const char* kTestRewarded = "ca-app-pub-test/rewarded";
}  // namespace

AdManager& AdManager::Instance() {
    static AdManager instance;
    return instance;
}

AdManager::AdManager()
    : _adUnitIdInterstitial(MyDebug::IS_AD_TEST_MODE ? kTestInterstitial : kLiveInterstitial),
      _adUnitIdRewarded(MyDebug::IS_AD_TEST_MODE ? kTestRewarded : kLiveRewarded) {}

void AdManager::ForgetGc(const GameController* gc) {
    if (_gc == gc) _gc = nullptr;
}

void AdManager::Setup() {
    if (!_isInit) {
        ads::MobileAds::Instance().Initialize([this] {
            ads::MainThreadDispatcher::Instance().Enqueue([this] { _HandleInitCompleteAction(); });
        });
        return;
    }
    // Requesting the interstitial and rewarded ads comes with the ad network's ad objects.
}

void AdManager::_HandleInitCompleteAction() {
    _isInit = true;
    Setup();
}

bool AdManager::CheckInterstitialAd() {
    SaveManager& save = SaveManager::Instance();
    const int depth = _gc ? _gc->Depth() : 0;
    save.AdPoint(save.AdPoint() + 30 * depth);
    const int points = save.AdPoint();
    if (points < SHOW_INTERSTITIAL_AD_POINT) return false;
    save.AdPoint(points - SHOW_INTERSTITIAL_AD_POINT);
    return true;
}

void AdManager::ShowInterstitialAd(std::function<void()> cb) {
    // The network's interstitials and the in-house window take this slot once they exist;
    // until then nothing can be shown and the caller goes on at once.
    if (cb) cb();
}

bool AdManager::IsRewardedAdReady() const { return false; }

void AdManager::ShowRewardedAd(std::function<void()>, std::function<void()>) {}

void AdManager::ResetForTests() {
    _isInit = false;
    _gc = nullptr;
}
