/*
 * Moves one ad through its states, with stateMutex_ guarding the state and the counters load_ and
 * show_. LoadAd schedules FinishLoad on the network's thread; Show schedules Open there, which
 * queues Opened for the main thread, and Opened in turn schedules Reward and Close. Each scheduled
 * step carries the number of its load or show and does nothing once the state or number has moved
 * on. Where both mutexes are held, raiseMutex_ is taken first.
 */
#include "sdk/ads/FullScreenAd.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/core/Trace.h"
#include "sdk/ads/MainThreadDispatcher.h"
#include "sdk/ads/MobileAds.h"

namespace ads {

namespace {

void TraceAd(AdKind kind, const char* what) { Trace::Emit("ad", {{"kind", AdKindName(kind)}, {"what", what}}); }

}  // namespace

FullScreenAd::FullScreenAd(AdKind kind, std::string adUnitId) : kind_(kind), adUnitId_(std::move(adUnitId)) {}

void FullScreenAd::LoadAd(const AdRequest& /*request*/) {
    std::uint64_t load = 0;
    {
        std::lock_guard<std::mutex> lock(stateMutex_);
        if (state_ == State::Loading || state_ == State::Showing || state_ == State::Destroyed) return;
        state_ = State::Loading;
        load = ++load_;
    }
    MobileAds& network = MobileAds::Instance();
    // Drawn here and not in FinishLoad, so the outcomes follow the order of the LoadAd calls.
    const bool filled = network.DrawFill();
    const double due = network.Now() + network.Settings().loadSeconds;
    TraceAd(kind_, "requested");
    network.Network().Schedule(due, [self = shared_from_this(), load, filled] { self->FinishLoad(load, filled); });
}

bool FullScreenAd::IsLoaded() const {
    std::lock_guard<std::mutex> lock(stateMutex_);
    return state_ == State::Loaded;
}

bool FullScreenAd::Show() {
    std::uint64_t show = 0;
    {
        std::lock_guard<std::mutex> lock(stateMutex_);
        if (state_ != State::Loaded) return false;
        state_ = State::Showing;
        show = ++show_;
    }
    MobileAds& network = MobileAds::Instance();
    // What the show will do is fixed now, so that the network's thread reads no settings.
    const double length = network.Settings().lengthSeconds;
    const bool withReward = kind_ == AdKind::Rewarded && network.Settings().rewardWatched;
    const double due = network.Now();
    // Opened and CloseEarly pass this number on to Schedule, which ignores their actions if the
    // network was stopped in between.
    showGeneration_ = network.Network().Generation();
    network.Network().Schedule(due, [self = shared_from_this(), show, due, length, withReward] {
        self->Open(show, due, length, withReward);
    });
    return true;
}

void FullScreenAd::Destroy() {
    {
        // Waits for a handler that is running. Later steps check the state under this same mutex
        // and find Destroyed, so the handlers can be cleared after both locks are released.
        std::lock_guard<std::mutex> raise(raiseMutex_);
        std::lock_guard<std::mutex> lock(stateMutex_);
        if (state_ == State::Destroyed) return;
        state_ = State::Destroyed;
    }
    onAdLoaded.Clear();
    onAdFailedToLoad.Clear();
    onAdOpening.Clear();
    onUserEarnedReward.Clear();
    onAdClosed.Clear();
    if (onScreen_) {
        // Reset so that a closing step still in the dispatcher does not report the ad closed a
        // second time.
        onScreen_ = false;
        MobileAds::Instance().AdClosed(*this);
    }
}

bool FullScreenAd::IsDestroyed() const {
    std::lock_guard<std::mutex> lock(stateMutex_);
    return state_ == State::Destroyed;
}

double FullScreenAd::TimeLeft(double now) const { return onScreen_ ? std::max(0.0, closeDue_ - now) : 0.0; }

// Raising show_ disarms the actions already scheduled. Opened at 10 with length 5, show 1 would
// end at 15; closed early at 12, it becomes show 2 with a Close due at 12, and the Reward and
// Close carrying 1 are ignored.
void FullScreenAd::CloseEarly() {
    if (!onScreen_) return;
    std::uint64_t show = 0;
    {
        std::lock_guard<std::mutex> lock(stateMutex_);
        if (state_ != State::Showing) return;
        show = ++show_;  // the reward and close timed at the opening no longer count
    }
    MobileAds& network = MobileAds::Instance();
    closeDue_ = network.Now();
    network.Network().Schedule(closeDue_, [self = shared_from_this(), show] { self->Close(show); }, showGeneration_);
}

// A caller that holds raiseMutex_ knows that Destroy cannot come between this check and its raise.
bool FullScreenAd::IsCurrentShow(std::uint64_t show) const {
    std::lock_guard<std::mutex> lock(stateMutex_);
    return state_ == State::Showing && show_ == show;
}

void FullScreenAd::FinishLoad(std::uint64_t load, bool filled) {
    std::lock_guard<std::mutex> raise(raiseMutex_);
    {
        // Released before the handlers run, so that a handler can call IsLoaded without a deadlock
        // and sees the new state.
        std::lock_guard<std::mutex> lock(stateMutex_);
        if (state_ != State::Loading || load_ != load) return;
        state_ = filled ? State::Loaded : State::Failed;
    }
    QueueAnnounce(filled ? "loaded" : "failed");
    if (filled) {
        onAdLoaded.Raise();
    } else {
        onAdFailedToLoad.Raise(AdError{AdError::NO_FILL, "No fill."});
    }
}

void FullScreenAd::Open(std::uint64_t show, double due, double length, bool withReward) {
    std::lock_guard<std::mutex> raise(raiseMutex_);
    if (!IsCurrentShow(show)) return;
    MainThreadDispatcher::Instance().Enqueue([self = shared_from_this(), show, due, length, withReward] {
        self->Opened(show, due, length, withReward);
    });
    onAdOpening.Raise();
}

void FullScreenAd::Opened(std::uint64_t show, double due, double length, bool withReward) {
    // Traced before the check, so the opening is recorded even if the ad was destroyed while this
    // step waited.
    TraceAd(kind_, "opening");
    if (!IsCurrentShow(show)) return;
    // The reward and the close are timed here, on the main thread, so that a handler
    // subscribed right after Show() is always in place before the close can be raised. A
    // network shut down since the show stays down: the ad just stays on.
    onScreen_ = true;
    // Counted from the time of the show, not from when this step runs: due 10 and length 5 give 15
    // even if the queue is drained late.
    closeDue_ = due + length;
    MobileAds& network = MobileAds::Instance();
    network.AdOpened(shared_from_this(), length);
    AdNetworkThread& thread = network.Network();
    // Both actions have the same due time, and the network runs equal times in the order
    // scheduled, so the reward must be scheduled before the close.
    if (withReward) thread.Schedule(closeDue_, [self = shared_from_this(), show] { self->Reward(show); }, showGeneration_);
    thread.Schedule(closeDue_, [self = shared_from_this(), show] { self->Close(show); }, showGeneration_);
}

// Leaves the state at Showing, which the Close that follows needs to pass its own check.
void FullScreenAd::Reward(std::uint64_t show) {
    std::lock_guard<std::mutex> raise(raiseMutex_);
    if (!IsCurrentShow(show)) return;
    QueueAnnounce("reward");
    onUserEarnedReward.Raise(AdReward{});
}

void FullScreenAd::Close(std::uint64_t show) {
    std::lock_guard<std::mutex> raise(raiseMutex_);
    {
        std::lock_guard<std::mutex> lock(stateMutex_);
        if (state_ != State::Showing || show_ != show) return;
        state_ = State::Closed;
    }
    QueueAnnounce("closed");
    onAdClosed.Raise();
}

// The step keeps only the pointer `what`, so callers must pass text that outlives it, such as a
// literal.
void FullScreenAd::QueueAnnounce(const char* what) {
    MainThreadDispatcher::Instance().Enqueue([self = shared_from_this(), what] {
        TraceAd(self->kind_, what);
        if (what == std::string_view("closed") && self->onScreen_) {
            self->onScreen_ = false;
            MobileAds::Instance().AdClosed(*self);
        }
    });
}

}  // namespace ads
