#pragma once
// The ad network stand-in's entry point: its settings and clock, initialisation, the ad on
// screen, and its own thread (AdNetworkThread), on which every event of the network is
// raised. Whoever listens hands its work to the main thread through MainThreadDispatcher,
// as with the real network.
//
// The network keeps its own clock. By default it is the machine's steady clock and the
// thread times events by itself. A clock given with SetClock (headless runs: frame time)
// makes the clock stepped: events are raised only inside Poll(), which the frame loop calls
// once per frame before draining the dispatcher, so a run with a seed repeats exactly.
//
// Calls come on the main thread. Shutdown (also run at process exit) joins the thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "sdk/ads/AdDisplay.h"
#include "sdk/ads/AdNetworkSettings.h"
#include "sdk/ads/AdNetworkThread.h"

namespace ads {

class FullScreenAd;

class MobileAds {
public:
    static MobileAds& Instance();
    ~MobileAds();
    MobileAds(const MobileAds&) = delete;
    MobileAds& operator=(const MobileAds&) = delete;

    // Settings from --ads, and the seed of the fill draws (the game's seed).
    void Configure(const AdNetworkSettings& settings, std::uint64_t seed = 0);
    const AdNetworkSettings& Settings() const { return settings_; }
    // The network's clock in seconds; nothing: the steady clock. Set before the first ad
    // call; a given clock is read on the main thread only.
    void SetClock(std::function<double()> clock);
    double Now() const;

    // Starts initialising; `onComplete` is raised on the network's thread `init` seconds
    // later (never with init=never). Every call starts its own initialisation.
    void Initialize(std::function<void()> onComplete);
    // Main thread, once per frame after the clock moved: with a given clock, raises every
    // event due by now and returns when they have been raised. Nothing with the steady clock.
    void Poll();

    // The display that shows ads in a window; not owned; nothing (headless) by default.
    void SetDisplay(AdDisplay* display) { display_ = display; }
    AdDisplay* Display() const { return display_; }
    // An ad is on screen (from its opening step to its closing step).
    bool IsAdShown() const { return !shown_.empty(); }
    // Seconds until the ad on screen (the last opened) ends by itself; 0 when none.
    double ShownAdTimeLeft() const;
    // The viewer closes the ad on screen now: it closes without a reward.
    void CloseShownAd();

    // Drops every pending event and joins the network's thread. Ads used afterwards start
    // it again.
    void Shutdown();

private:
    friend class FullScreenAd;

    MobileAds();
    AdNetworkThread& Network() { return thread_; }
    // Main thread: whether a load fills, drawn from the seeded generator.
    bool DrawFill();
    // Main thread: an ad's opening and closing steps.
    void AdOpened(std::shared_ptr<FullScreenAd> ad, double length);
    void AdClosed(const FullScreenAd& ad);

    AdNetworkSettings settings_;
    std::function<double()> clock_;
    std::mt19937_64 fillDraws_;
    AdDisplay* display_ = nullptr;
    std::vector<std::shared_ptr<FullScreenAd>> shown_;  // on screen, in order of opening
    AdNetworkThread thread_;
};

}  // namespace ads
