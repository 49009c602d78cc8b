#pragma once
// The game's gateway to the ad network: initialises it, keeps one interstitial and one
// rewarded ad loaded, decides through the ad points when a level clear earns an
// interstitial (network or in-house), shows rewarded ads for continues, and pauses the game
// while a network ad is open.
//
// Network events arrive on the network's thread; the handlers only queue steps onto the
// main-thread dispatcher, and every field here is read and written by those steps and the
// public calls, all on the main thread.

#include <functional>
#include <memory>
#include <string>

class GameController;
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
    static constexpr int SHOW_INTERSTITIAL_AD_POINT = 1000;

    static AdManager& Instance();
    ~AdManager();

    bool IsInit() const { return _isInit; }
    // The main scene's game controller (not owned), paused while a network ad is open.
    void Gc(GameController* gc) { _gc = gc; }
    // Called when that controller is destroyed, so that no step reaches a dead scene.
    void ForgetGc(const GameController* gc);
    // The in-house promotion window (not owned), asked first in every interstitial slot.
    void InHouseAdsModel(InHouseAdsSlot* model);
    // Called when that window is destroyed.
    void ForgetInHouseAdsModel(const InHouseAdsSlot* model);

    // Before initialisation: starts it (again on every call until it completes). After:
    // requests the interstitial and the rewarded ad when missing or failed; one still
    // loading is left alone.
    void Setup();
    // Adds 30 points per depth reached; true (and 1000 points spent) when an interstitial is due.
    bool CheckInterstitialAd();
    // The interstitial slot: the in-house window if it takes it, else a loaded network
    // interstitial (the game paused while it is open). `cb` (may be empty) runs when it has
    // closed, with the game resumed, or at once when nothing can be shown.
    void ShowInterstitialAd(std::function<void()> cb);
    // Shows the loaded rewarded ad: `successCb` when the reward is earned, `closeCb` after the
    // ad closed and the game resumed (either may be empty). Without a loaded ad nothing is
    // stored and nothing called.
    void ShowRewardedAd(std::function<void()> successCb, std::function<void()> closeCb);
    // Initialised, and the rewarded ad is loaded.
    bool IsRewardedAdReady() const;
    bool IsEnabled() const { return _isInit; }

    // Back to a fresh process: uninitialised, no ads, no callbacks, nothing registered.
    void ResetForTests();

private:
    AdManager();

    void _RequestInterstitialAd();
    void _RequestRewardedAd();

    // Network thread: each queues one step onto the main thread.
    void _HandleInitCompleteAction();
    void _HandleInterstitialAdFailedToLoad(const ads::AdError& error);
    void _HandleInterstitialAdOpening();
    void _HandleInterstitialAdClosed();
    void _HandleRewardedAdFailedToLoad(const ads::AdError& error);
    void _HandleRewardedAdReward(const ads::AdReward& reward);
    void _HandleRewardedAdOpening();
    void _HandleRewardedAdClosed();

    void _PauseGame(bool f);

    std::string _adUnitIdInterstitial = "unexpected_platform";
    std::string _adUnitIdRewarded = "unexpected_platform";
    bool _isInit = false;
    std::unique_ptr<ads::InterstitialAd> _interstitialAd;
    bool _interstirialAdLoadFailed = false;
    std::unique_ptr<ads::RewardedAd> _rewardedAd;
    std::function<void()> _rewardedAdSuccessCb;
    std::function<void()> _rewardedAdCloseCb;
    bool _rewardedAdLoadFailed = false;
    GameController* _gc = nullptr;
    InHouseAdsSlot* _inHouseAdsModel = nullptr;
};
