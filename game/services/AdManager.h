#pragma once
// The game's gateway to the ad network: initialises it, keeps one interstitial and one
// rewarded ad loaded, decides through the ad points when a level clear earns an
// interstitial (network or in-house), shows rewarded ads for continues, and pauses the game
// while a network ad is open.
//
// At most one load of each kind is in flight: a request while one is loading does nothing.
// A failed load is requested again after RetryDelay(n) seconds of the network's clock, n the
// failed loads of that kind in a row (2, 4, 8, ... up to 60 s); a fill starts the count
// again. The network's clock goes on while the game is paused, and a headless run steps it
// with the frames, so retries come in the same frames on every run with the same seed. An
// explicit request (Setup, an interstitial slot, the continue window) comes at once.
//
// Network events arrive on the network's thread; the handlers only queue steps onto the
// main-thread dispatcher, and every field here is read and written by those steps and the
// public calls, all on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/services/AdPoints.h"

class InHouseAdsSlot;

namespace ads {
class InterstitialAd;
class RewardedAd;
struct AdError;
struct AdReward;
}  // namespace ads

class AdManager {
public:
    // Ad points that one interstitial costs; also the default of the saved points.
    static constexpr int SHOW_INTERSTITIAL_AD_POINT = ad_points::SHOW_INTERSTITIAL_AD_POINT;
    // The wait after the first failed load of a row, and the longest wait.
    static constexpr double RETRY_FIRST_SECONDS = 2.0;
    static constexpr double RETRY_MAX_SECONDS = 60.0;
    // Seconds from the `failures`-th failed load in a row (from 1) to the retry: 2, 4, 8, 16,
    // 32, then 60 each time.
    static double RetryDelay(int failures);

    static AdManager& Instance();
    ~AdManager();

    bool IsInit() const { return _isInit; }
    // What the manager asks of the game, handed down by the main scene's game controller on
    // Awake (the manager never calls up into the game flow): `pause` pauses (true) or
    // resumes (false) the game while a network ad is open; `depth` tells the depth reached,
    // read when a clear checks the ad points. `owner` names who registered them.
    void GameHooks(const void* owner, std::function<void(bool)> pause, std::function<int()> depth);
    // Called when that owner is destroyed, so that no step reaches a dead scene; hooks of
    // another owner stay.
    void ForgetGameHooks(const void* owner);
    // The in-house promotion window (not owned), asked first in every interstitial slot.
    void InHouseAdsModel(InHouseAdsSlot* model);
    // Called when that window is destroyed.
    void ForgetInHouseAdsModel(const InHouseAdsSlot* model);

    // Before initialisation: starts it (again on every call until it completes). After:
    // requests the interstitial and the rewarded ad when missing or failed; one still
    // loading is left alone.
    void Setup();
    // After initialisation: requests the rewarded ad when none is loaded, loading or on
    // screen (the continue window calls it as it opens).
    void EnsureRewardedAdRequested();
    // Adds 30 points per depth reached (0 without a depth hook); true (and 1000 points spent) when an interstitial is due.
    bool CheckInterstitialAd();
    // The interstitial slot: the in-house window if it takes it, else a loaded network
    // interstitial (the game paused while it is open). `cb` (may be empty) runs when it has
    // closed, with the game resumed, or at once when nothing can be shown (after requesting
    // the interstitial, unless one is loading).
    void ShowInterstitialAd(std::function<void()> cb);
    // Shows the loaded rewarded ad: `successCb` when the reward is earned, `closeCb` after the
    // ad closed and the game resumed (either may be empty). Without a loaded ad nothing is
    // stored and nothing called.
    void ShowRewardedAd(std::function<void()> successCb, std::function<void()> closeCb);
    // Initialised, and the rewarded ad is loaded.
    bool IsRewardedAdReady() const;
    bool IsEnabled() const { return _isInit; }

private:
    // What the manager knows of the loads of one kind.
    struct LoadState {
        bool loading = false;             // requested, neither filled nor failed yet
        bool failed = false;              // the last load failed
        int failures = 0;                 // failed loads in a row
        std::uint64_t request = 0;        // the latest request; steps of older ones are ignored
        std::optional<double> retryDue;   // network time of the retry, after a failure
    };

    AdManager();

    void _RequestInterstitialAd();
    void _RequestRewardedAd();
    // A step of the current request's load: the load is over.
    static void _LoadFinished(LoadState& state, bool filled);
    // While a retry waits: a step once per frame (each drain of the dispatcher) that makes
    // the requests whose time has come.
    void _ArmRetryTicker();
    void _RetryTick(std::uint64_t ticker);
    static bool _TakeDueRetry(LoadState& state, double now);

    // Network thread: each queues one step onto the main thread. `request` names the
    // request whose ad raised the event.
    void _HandleInitCompleteAction();
    void _HandleInterstitialAdLoaded(std::uint64_t request);
    void _HandleInterstitialAdFailedToLoad(std::uint64_t request, const ads::AdError& error);
    void _HandleInterstitialAdOpening();
    void _HandleInterstitialAdClosed();
    void _HandleRewardedAdLoaded(std::uint64_t request);
    void _HandleRewardedAdFailedToLoad(std::uint64_t request, const ads::AdError& error);
    void _HandleRewardedAdReward(const ads::AdReward& reward);
    void _HandleRewardedAdOpening();
    void _HandleRewardedAdClosed();

    void _PauseGame(bool f);

    std::string _adUnitIdInterstitial = "unexpected_platform";
    std::string _adUnitIdRewarded = "unexpected_platform";
    bool _isInit = false;
    std::unique_ptr<ads::InterstitialAd> _interstitialAd;
    LoadState _interstitialLoad;
    std::unique_ptr<ads::RewardedAd> _rewardedAd;
    std::function<void()> _rewardedAdSuccessCb;
    std::function<void()> _rewardedAdCloseCb;
    LoadState _rewardedLoad;
    bool _retryTickerQueued = false;
    std::uint64_t _retryTicker = 0;  // the ticker's number: a queued tick of another does nothing
    const void* _gameHooksOwner = nullptr;
    std::function<void(bool)> _pauseGame;
    std::function<int()> _depth;
    InHouseAdsSlot* _inHouseAdsModel = nullptr;
};
