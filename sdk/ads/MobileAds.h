#pragma once
// The ad network stand-in's entry point: initialisation with a completion callback.
// The completion is raised on the network's side and must be handed to the main thread
// by the caller (through MainThreadDispatcher), as with the real network.

#include <functional>
#include <vector>

#include "sdk/ads/AdNetworkSettings.h"

namespace ads {

class MobileAds {
public:
    static MobileAds& Instance();

    void Configure(const AdNetworkSettings& settings) { settings_ = settings; }
    // The network's own clock in seconds (default: the machine's steady clock). A headless
    // run passes a clock that advances by whole frames, so that runs repeat exactly.
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }
    double Now() const;
    const AdNetworkSettings& Settings() const { return settings_; }

    // Starts initialising; `onComplete` is raised once the configured time has passed
    // (never with init=never). Every call starts its own initialisation.
    void Initialize(std::function<void()> onComplete);
    // Raises the completions that are due (called from the frame loop's dispatcher hook).
    void Poll();
    void Reset();

private:
    struct Pending {
        double due;
        std::function<void()> onComplete;
    };
    AdNetworkSettings settings_;
    std::function<double()> clock_;
    std::vector<Pending> pending_;
};

}  // namespace ads
