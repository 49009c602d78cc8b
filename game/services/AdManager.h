#pragma once
// The game's gateway to the ad network: initialises it, decides through the ad points when
// a level clear earns an interstitial, and pauses the game while a network ad is open.
// Network events are handed to the main thread before anything here is touched.

#include <functional>
#include <string>

class GameController;

class AdManager {
public:
    // Ad points that one interstitial costs; also the default of the saved points.
    static constexpr int SHOW_INTERSTITIAL_AD_POINT = 1000;

    static AdManager& Instance();

    bool IsInit() const { return _isInit; }
    void Gc(GameController* gc) { _gc = gc; }
    // Called when that controller is destroyed, so that no event reaches a dead scene.
    void ForgetGc(const GameController* gc);

    // Initialises the network, or requests the ads that are missing once it is initialised.
    void Setup();
    // Adds 30 points per depth reached; true (and 1000 points spent) when an interstitial is due.
    bool CheckInterstitialAd();
    // Shows the interstitial of this slot and calls `cb` when it is closed, or at once when
    // nothing can be shown.
    void ShowInterstitialAd(std::function<void()> cb);
    bool IsEnabled() const { return _isInit; }
    // Whether a rewarded ad is loaded and can be shown now.
    bool IsRewardedAdReady() const;
    // Shows the rewarded ad; `successCb` when the reward is earned, `closeCb` when it closes.
    void ShowRewardedAd(std::function<void()> successCb, std::function<void()> closeCb);

    void ResetForTests();

private:
    AdManager();
    void _HandleInitCompleteAction();

    std::string _adUnitIdInterstitial;
    std::string _adUnitIdRewarded;
    bool _isInit = false;
    GameController* _gc = nullptr;
};
