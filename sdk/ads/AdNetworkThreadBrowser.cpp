// The ad network's "thread" in the browser, where the page has no threads: one page timer,
// armed for the earliest due action, runs every due action on the main thread between frames.
// The interface and its guarantees are AdNetworkThread's (see AdNetworkThread.h).

#include "sdk/ads/AdNetworkThread.h"

#include <emscripten/eventloop.h>

#include <algorithm>
#include <thread>

namespace ads {

AdNetworkThread::~AdNetworkThread() { Stop(); }

void AdNetworkThread::UseSteppedClock(bool stepped) { stepped_ = stepped; }

std::uint64_t AdNetworkThread::Generation() const { return generation_; }

void AdNetworkThread::Schedule(double due, Action action, std::uint64_t generation) {
    if (stopping_ || generation != generation_) return;
    queue_.emplace(Key{due, nextOrder_++}, std::move(action));
    if (!stepped_) ArmTimer();
}

void AdNetworkThread::ArmTimer() {
    if (queue_.empty()) return;
    const double due = queue_.begin()->first.first;
    if (timer_ != 0 && timerDue_ <= due) return;
    if (timer_ != 0) emscripten_clear_timeout(timer_);
    timerDue_ = due;
    timer_ = emscripten_set_timeout(OnTimer, std::max(0.0, (due - SteadySeconds()) * 1000.0), this);
}

void AdNetworkThread::OnTimer(void* self) {
    auto* network = static_cast<AdNetworkThread*>(self);
    network->timer_ = 0;
    network->Advance(SteadySeconds());
    network->ArmTimer();
}

void AdNetworkThread::Advance(double now) {
    // Also what is scheduled by the actions themselves for no later than `now`.
    const std::uint64_t generation = generation_;
    threadId_ = std::this_thread::get_id();
    Action action;
    while (generation == generation_ && TakeDue(now + kTolerance, action)) {
        action();
        action = nullptr;
    }
    threadId_ = {};
}

void AdNetworkThread::Stop() {
    if (timer_ != 0) emscripten_clear_timeout(timer_);
    timer_ = 0;
    std::map<Key, Action> dropped;
    dropped.swap(queue_);
    ++generation_;
    threadId_ = {};
}

bool AdNetworkThread::OnNetworkThread() const { return threadId_ == std::this_thread::get_id(); }

}  // namespace ads
