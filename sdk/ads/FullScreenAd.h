#pragma once
// The life of one full-screen ad object, shared by InterstitialAd and RewardedAd: a load that
// fills or fails, a show that opens, lasts and closes, and the events of each step.
//
// Calls (LoadAd, Show, Destroy, ...) come on the main thread. Every event is raised on the
// network's thread; for each one the ad also queues a main-thread step onto the
// MainThreadDispatcher, ahead of what its handlers queue, that writes the trace's `ad` line
// and tells the display. After Destroy returns no handler of the ad is called again.
//
// Owned through shared pointers: by its InterstitialAd or RewardedAd, and by the network's
// pending actions and queued steps until they have run.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "sdk/ads/AdEvent.h"
#include "sdk/ads/AdEventArgs.h"
#include "sdk/ads/AdKind.h"
#include "sdk/ads/AdRequest.h"

namespace ads {

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    FullScreenAd(AdKind kind, std::string adUnitId);

    AdKind Kind() const { return kind_; }
    const std::string& AdUnitId() const { return adUnitId_; }

    AdEvent<> onAdLoaded;
    AdEvent<const AdError&> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<const AdReward&> onUserEarnedReward;  // rewarded ads only
    AdEvent<> onAdClosed;

    // Starts a load of the network's `load` seconds; it fills with the network's `fill`
    // share. Ignored while a load or a show is under way, and once destroyed.
    void LoadAd(const AdRequest& request);
    // A load filled and the ad has not been shown since.
    bool IsLoaded() const;
    // Opens a loaded ad at once (its opening is raised at the network's current time); false,
    // and nothing happens, when it is not loaded.
    bool Show();
    // Stops every further event and drops the handlers. Not from inside a handler.
    void Destroy();
    bool IsDestroyed() const;

    // Main thread, for MobileAds: the ad is on screen (its opening step has run).
    bool OnScreen() const { return onScreen_; }
    // Seconds until it ends by itself; 0 when not on screen.
    double TimeLeft(double now) const;
    // Ends it now, without a reward.
    void CloseEarly();

private:
    enum class State { Idle, Loading, Loaded, Failed, Showing, Closed, Destroyed };

    // Network thread: the steps of a load and of a show. `load` and `show` name the load or
    // show they belong to; one that has been overtaken is ignored.
    void FinishLoad(std::uint64_t load, bool filled);
    void Open(std::uint64_t show, double due, double length, bool withReward);
    void Reward(std::uint64_t show);
    void Close(std::uint64_t show);
    // Network thread, with raiseMutex_ held: queues the main-thread step of an event.
    void QueueAnnounce(const char* what);
    // Main thread: the opening step, which also times the reward and the close.
    void Opened(std::uint64_t show, double due, double length, bool withReward);
    bool IsCurrentShow(std::uint64_t show) const;

    const AdKind kind_;
    const std::string adUnitId_;

    std::mutex raiseMutex_;  // held while an event is raised; Destroy waits for it
    mutable std::mutex stateMutex_;
    State state_ = State::Idle;
    std::uint64_t load_ = 0;
    std::uint64_t show_ = 0;

    // Main thread only.
    std::uint64_t showGeneration_ = 0;  // the network's generation at the show
    bool onScreen_ = false;
    double closeDue_ = 0.0;
};

}  // namespace ads
