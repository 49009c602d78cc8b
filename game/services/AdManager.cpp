#include "game/services/AdManager.h"

#include <utility>

#include "game/flow/GameController.h"
#include "game/flow/MyDebug.h"
#include "game/services/InHouseAdsSlot.h"
#include "game/services/SaveManager.h"
#include "sdk/ads/AdRequest.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/MainThreadDispatcher.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/ads/RewardedAd.h"

namespace {

// Ad unit identifiers: settings of the build, not secrets. The live pair is the game's own
// units; the test pair the network's sample units, which always serve test ads.
constexpr const char* kLiveInterstitial = "ca-app-pub-depthrun/interstitial-live";
constexpr const char* kLiveRewarded = "ca-app-pub-depthrun/rewarded-live";
constexpr const char* kTestInterstitial = "ca-app-pub-test/interstitial";
constexpr const char* kTestRewarded = "ca-app-pub-test/rewarded";

void QueueStep(std::function<void()> step) { ads::MainThreadDispatcher::Instance().Enqueue(std::move(step)); }

}  // namespace

AdManager& AdManager::Instance() {
    static AdManager instance;
    return instance;
}

AdManager::AdManager() {
    // The network outlives the manager, whose ads it still serves while they are destroyed.
    ads::MobileAds::Instance();
    _adUnitIdInterstitial = MyDebug::IS_AD_TEST_MODE ? kTestInterstitial : kLiveInterstitial;
    _adUnitIdRewarded = MyDebug::IS_AD_TEST_MODE ? kTestRewarded : kLiveRewarded;
}

AdManager::~AdManager() = default;

void AdManager::ForgetGc(const GameController* gc) {
    if (_gc == gc) _gc = nullptr;
}

void AdManager::InHouseAdsModel(InHouseAdsSlot* model) { _inHouseAdsModel = model; }

void AdManager::ForgetInHouseAdsModel(const InHouseAdsSlot* model) {
    if (model && _inHouseAdsModel == model) InHouseAdsModel(nullptr);
}

void AdManager::Setup() {
    if (!_isInit) {
        ads::MobileAds::Instance().Initialize([this] { _HandleInitCompleteAction(); });
        return;
    }
    if (!_interstitialAd || _interstirialAdLoadFailed) _RequestInterstitialAd();
    if (!_rewardedAd || _rewardedAdLoadFailed) _RequestRewardedAd();
}

void AdManager::_RequestInterstitialAd() {
    if (_interstitialAd) {
        _interstitialAd->Destroy();
        _interstitialAd.reset();
    }
    _interstitialAd = std::make_unique<ads::InterstitialAd>(_adUnitIdInterstitial);
    _interstitialAd->OnAdFailedToLoad += [this](const ads::AdError& e) { _HandleInterstitialAdFailedToLoad(e); };
    _interstitialAd->OnAdOpening += [this] { _HandleInterstitialAdOpening(); };
    _interstitialAd->OnAdClosed += [this] { _HandleInterstitialAdClosed(); };
    _interstirialAdLoadFailed = false;
    _interstitialAd->LoadAd(ads::AdRequest::Builder().Build());
}

void AdManager::_RequestRewardedAd() {
    if (_rewardedAd) {
        _rewardedAd->Destroy();
        _rewardedAd.reset();
    }
    _rewardedAd = std::make_unique<ads::RewardedAd>(_adUnitIdRewarded);
    _rewardedAd->OnAdFailedToLoad += [this](const ads::AdError& e) { _HandleRewardedAdFailedToLoad(e); };
    _rewardedAd->OnUserEarnedReward += [this](const ads::AdReward& r) { _HandleRewardedAdReward(r); };
    _rewardedAd->OnAdOpening += [this] { _HandleRewardedAdOpening(); };
    _rewardedAd->OnAdClosed += [this] { _HandleRewardedAdClosed(); };
    _rewardedAdLoadFailed = false;
    _rewardedAd->LoadAd(ads::AdRequest::Builder().Build());
}

void AdManager::_HandleInitCompleteAction() {
    QueueStep([this] {
        _isInit = true;
        Setup();
    });
}

void AdManager::_HandleInterstitialAdFailedToLoad(const ads::AdError& /*error*/) {
    QueueStep([this] { _interstirialAdLoadFailed = true; });
}

void AdManager::_HandleInterstitialAdOpening() {
    QueueStep([this] { _PauseGame(true); });
}

void AdManager::_HandleInterstitialAdClosed() {
    QueueStep([this] {
        _PauseGame(false);
        _RequestInterstitialAd();
    });
}

void AdManager::_HandleRewardedAdFailedToLoad(const ads::AdError& /*error*/) {
    QueueStep([this] { _rewardedAdLoadFailed = true; });
}

void AdManager::_HandleRewardedAdReward(const ads::AdReward& /*reward*/) {
    QueueStep([this] {
        if (!_rewardedAdSuccessCb) return;
        const std::function<void()> cb = _rewardedAdSuccessCb;
        cb();
        _rewardedAdSuccessCb = nullptr;
    });
}

void AdManager::_HandleRewardedAdOpening() {
    QueueStep([this] { _PauseGame(true); });
}

void AdManager::_HandleRewardedAdClosed() {
    QueueStep([this] {
        _PauseGame(false);
        if (_rewardedAdCloseCb) {
            const std::function<void()> cb = _rewardedAdCloseCb;
            cb();
            _rewardedAdCloseCb = nullptr;
        }
        _RequestRewardedAd();
    });
}

void AdManager::_PauseGame(bool f) {
    if (_gc) _gc->GamePause(f);
}

void AdManager::ShowInterstitialAd(std::function<void()> cb) {
    if (!_isInit) {
        if (cb) cb();
        return;
    }
    if (_inHouseAdsModel && _inHouseAdsModel->IsShowInHouseAd()) {
        _inHouseAdsModel->Show(std::move(cb));
        return;
    }
    if (_interstitialAd && _interstitialAd->IsLoaded()) {
        _interstitialAd->Show();
        // Subscribed after the manager's own close handler, so `cb` runs after the game has
        // resumed and the next interstitial has been requested. It goes with this ad object.
        _interstitialAd->OnAdClosed += [cb = std::move(cb)] {
            QueueStep([cb] {
                if (cb) cb();
            });
        };
        return;
    }
    _RequestInterstitialAd();
    if (cb) cb();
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

void AdManager::ShowRewardedAd(std::function<void()> successCb, std::function<void()> closeCb) {
    if (!_isInit || !_rewardedAd || !_rewardedAd->IsLoaded()) return;
    _rewardedAdSuccessCb = std::move(successCb);
    _rewardedAdCloseCb = std::move(closeCb);
    _rewardedAd->Show();
}

bool AdManager::IsRewardedAdReady() const { return _isInit && _rewardedAd && _rewardedAd->IsLoaded(); }

void AdManager::ResetForTests() {
    _isInit = false;
    _interstitialAd.reset();  // destroying an ad object destroys the ad: no more events
    _interstirialAdLoadFailed = false;
    _rewardedAd.reset();
    _rewardedAdSuccessCb = nullptr;
    _rewardedAdCloseCb = nullptr;
    _rewardedAdLoadFailed = false;
    _gc = nullptr;
    InHouseAdsModel(nullptr);
}
