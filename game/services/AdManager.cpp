/*
 * Turns ad network events into main-thread steps that drive two separate load cycles, one for
 * interstitials and one for rewarded ads. Setup starts the network, and the completion step calls
 * it again to request both ads. Each request builds a fresh, numbered ad object whose outcome
 * lands in a LoadState; a failure arms a per-frame tick that requests again once the wait is over.
 * Closing an ad resumes the game and requests its successor, so the cycle keeps itself going after
 * the first Setup.
 */
#include "game/services/AdManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/services/GameServices.h"
#include "game/services/InHouseAdsSlot.h"
#include "game/services/MyDebug.h"
#include "game/services/SaveManager.h"
#include "sdk/ads/AdNetworkThread.h"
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

// Steps run at a later drain, when the state may have moved on, so the handlers test it inside the
// queued step and not before queueing.
void QueueStep(std::function<void()> step) { ads::MainThreadDispatcher::Instance().Enqueue(std::move(step)); }

}  // namespace

AdManager& AdManager::Instance() {
    return GameServices::Current().ads.GetOrMake([] { return new AdManager(); });
}

AdManager::AdManager() {
    // The network outlives the manager, whose ads it still serves while they are destroyed.
    ads::MobileAds::Instance();
    // Read once, at construction: every later request uses these two ids.
    _adUnitIdInterstitial = MyDebug::IS_AD_TEST_MODE ? kTestInterstitial : kLiveInterstitial;
    _adUnitIdRewarded = MyDebug::IS_AD_TEST_MODE ? kTestRewarded : kLiveRewarded;
}

AdManager::~AdManager() = default;

void AdManager::GameHooks(const void* owner, std::function<void(bool)> pause, std::function<int()> depth) {
    _gameHooksOwner = owner;
    _pauseGame = std::move(pause);
    _depth = std::move(depth);
}

void AdManager::ForgetGameHooks(const void* owner) {
    // When a new scene registers before the old one is destroyed, the old owner's late call must
    // not wipe the new hooks.
    if (_gameHooksOwner != owner) return;
    _gameHooksOwner = nullptr;
    _pauseGame = nullptr;
    _depth = nullptr;
}

void AdManager::InHouseAdsModel(InHouseAdsSlot* model) { _inHouseAdsModel = model; }

void AdManager::ForgetInHouseAdsModel(const InHouseAdsSlot* model) {
    if (model && _inHouseAdsModel == model) InHouseAdsModel(nullptr);
}

double AdManager::RetryDelay(int failures) {
    // 2^failures, without overflowing for long rows of failures.
    const int doublings = std::clamp(failures, 1, 16) - 1;
    // Three failures give 2 doublings, so 2 * 4 = 8 s; six give 2 * 32 = 64, cut to 60. Doublings
    // stop at 15, and a count of 0 or less waits like the first failure.
    return std::min(RETRY_FIRST_SECONDS * std::ldexp(1.0, doublings), RETRY_MAX_SECONDS);
}

void AdManager::Setup() {
    if (!_isInit) {
        ads::MobileAds::Instance().Initialize([this] { _HandleInitCompleteAction(); });
        return;
    }
    // A failed ad keeps its object until the next request, so the pointer alone does not tell
    // whether a new load is needed.
    if (!_interstitialAd || _interstitialLoad.failed) _RequestInterstitialAd();
    if (!_rewardedAd || _rewardedLoad.failed) _RequestRewardedAd();
}

void AdManager::EnsureRewardedAdRequested() {
    if (_isInit && (!_rewardedAd || _rewardedLoad.failed)) _RequestRewardedAd();
}

void AdManager::_RequestInterstitialAd() {
    if (_interstitialLoad.loading) return;
    // An ad object serves one load. Dropping it also drops its handlers, including a callback that
    // ShowInterstitialAd added.
    if (_interstitialAd) {
        _interstitialAd->Destroy();
        _interstitialAd.reset();
    }
    // Captured by value in the load handlers: once request 5 has begun, a step still carrying 4 no
    // longer matches and cannot end the new load.
    const std::uint64_t request = ++_interstitialLoad.request;
    _interstitialAd = std::make_unique<ads::InterstitialAd>(_adUnitIdInterstitial);
    _interstitialAd->OnAdLoaded += [this, request] { _HandleInterstitialAdLoaded(request); };
    _interstitialAd->OnAdFailedToLoad += [this, request](const ads::AdError& e) { _HandleInterstitialAdFailedToLoad(request, e); };
    _interstitialAd->OnAdOpening += [this] { _HandleInterstitialAdOpening(); };
    _interstitialAd->OnAdClosed += [this] { _HandleInterstitialAdClosed(); };
    _interstitialLoad.loading = true;
    _interstitialLoad.failed = false;
    // An explicit request overtakes a waiting retry; left set, the due time would keep the ticker
    // running for nothing.
    _interstitialLoad.retryDue.reset();
    _interstitialAd->LoadAd(ads::AdRequest::Builder().Build());
}

// Works like _RequestInterstitialAd, with the reward event added. The callbacks of a show live in
// the manager's fields, so they do not depend on this object's handlers.
void AdManager::_RequestRewardedAd() {
    if (_rewardedLoad.loading) return;
    if (_rewardedAd) {
        _rewardedAd->Destroy();
        _rewardedAd.reset();
    }
    const std::uint64_t request = ++_rewardedLoad.request;
    _rewardedAd = std::make_unique<ads::RewardedAd>(_adUnitIdRewarded);
    _rewardedAd->OnAdLoaded += [this, request] { _HandleRewardedAdLoaded(request); };
    _rewardedAd->OnAdFailedToLoad += [this, request](const ads::AdError& e) { _HandleRewardedAdFailedToLoad(request, e); };
    _rewardedAd->OnUserEarnedReward += [this](const ads::AdReward& r) { _HandleRewardedAdReward(r); };
    _rewardedAd->OnAdOpening += [this] { _HandleRewardedAdOpening(); };
    _rewardedAd->OnAdClosed += [this] { _HandleRewardedAdClosed(); };
    _rewardedLoad.loading = true;
    _rewardedLoad.failed = false;
    _rewardedLoad.retryDue.reset();
    _rewardedAd->LoadAd(ads::AdRequest::Builder().Build());
}

void AdManager::_LoadFinished(LoadState& state, bool filled) {
    state.loading = false;
    state.failed = !filled;
    // The count survives new requests and only a fill clears it, so the third failure in a row
    // sets the retry 8 s from now.
    state.failures = filled ? 0 : state.failures + 1;
    if (filled) {
        state.retryDue.reset();
    } else {
        state.retryDue = ads::MobileAds::Instance().Now() + RetryDelay(state.failures);
    }
}

void AdManager::_ArmRetryTicker() {
    // Both kinds share one ticker; the flag keeps a second failure from queueing another tick in
    // the same frame.
    if (_retryTickerQueued) return;
    _retryTickerQueued = true;
    // A step queued by a step runs at the next drain: one tick a frame, in the frame's order.
    QueueStep([this, ticker = _retryTicker] { _RetryTick(ticker); });
}

void AdManager::_RetryTick(std::uint64_t ticker) {
    if (ticker != _retryTicker) return;
    // Cleared first, or the re-arm at the end would find the flag set and the ticker would stop.
    _retryTickerQueued = false;
    const double now = ads::MobileAds::Instance().Now();
    if (_TakeDueRetry(_interstitialLoad, now)) _RequestInterstitialAd();
    if (_TakeDueRetry(_rewardedLoad, now)) _RequestRewardedAd();
    if (_interstitialLoad.retryDue || _rewardedLoad.retryDue) _ArmRetryTicker();
}

bool AdManager::_TakeDueRetry(LoadState& state, double now) {
    // A due time at most kTolerance ahead of `now` already counts as reached.
    if (!state.retryDue || *state.retryDue > now + ads::AdNetworkThread::kTolerance) return false;
    state.retryDue.reset();
    return state.failed && !state.loading;
}

void AdManager::_HandleInitCompleteAction() {
    QueueStep([this] {
        // Must precede Setup, which would otherwise ask for initialisation again instead of
        // requesting the ads.
        _isInit = true;
        Setup();
    });
}

void AdManager::_HandleInterstitialAdLoaded(std::uint64_t request) {
    QueueStep([this, request] {
        if (request == _interstitialLoad.request) _LoadFinished(_interstitialLoad, true);
    });
}

void AdManager::_HandleInterstitialAdFailedToLoad(std::uint64_t request, const ads::AdError& /*error*/) {
    QueueStep([this, request] {
        // A stale failure must neither raise the count nor arm the ticker.
        if (request != _interstitialLoad.request) return;
        _LoadFinished(_interstitialLoad, false);
        _ArmRetryTicker();
    });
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

void AdManager::_HandleRewardedAdLoaded(std::uint64_t request) {
    QueueStep([this, request] {
        if (request == _rewardedLoad.request) _LoadFinished(_rewardedLoad, true);
    });
}

void AdManager::_HandleRewardedAdFailedToLoad(std::uint64_t request, const ads::AdError& /*error*/) {
    QueueStep([this, request] {
        if (request != _rewardedLoad.request) return;
        _LoadFinished(_rewardedLoad, false);
        _ArmRetryTicker();
    });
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
    if (_pauseGame) _pauseGame(f);
}

void AdManager::ShowInterstitialAd(std::function<void()> cb) {
    // Until initialisation completes, even the in-house window is not asked.
    if (!_isInit) {
        if (cb) cb();
        return;
    }
    if (_inHouseAdsModel && _inHouseAdsModel->IsShowInHouseAd()) {
        // The window takes over `cb`, and a loaded network interstitial stays ready for a later
        // slot.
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
    // The caller does not wait for this load; it serves a later slot.
    _RequestInterstitialAd();
    if (cb) cb();
}

bool AdManager::CheckInterstitialAd() {
    SaveManager& save = SaveManager::Instance();
    const int depth = _depth ? _depth() : 0;
    // With 700 points saved and depth 12, 360 are added: 1060 reaches the threshold, 60 remain for
    // the next clear. One call spends at most one interstitial's points.
    save.AdPoint(save.AdPoint() + 30 * depth);
    const int points = save.AdPoint();
    if (points < SHOW_INTERSTITIAL_AD_POINT) return false;
    save.AdPoint(points - SHOW_INTERSTITIAL_AD_POINT);
    return true;
}

void AdManager::ShowRewardedAd(std::function<void()> successCb, std::function<void()> closeCb) {
    if (!_isInit || !_rewardedAd || !_rewardedAd->IsLoaded()) return;
    // Stored before Show, so that the reward and close steps find them.
    _rewardedAdSuccessCb = std::move(successCb);
    _rewardedAdCloseCb = std::move(closeCb);
    _rewardedAd->Show();
}

// The same conditions that ShowRewardedAd checks, so callers can learn beforehand whether their
// callbacks would be taken.
bool AdManager::IsRewardedAdReady() const { return _isInit && _rewardedAd && _rewardedAd->IsLoaded(); }
