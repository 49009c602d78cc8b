/*
 * Keeps a due-ordered queue under one mutex and runs its actions on a worker that the first
 * accepted Schedule starts. On the stepped clock, Advance raises the count of steps asked for and
 * waits until the worker has brought the done count level. Stop joins the worker, empties the
 * queue and begins a new generation, which refuses requests tied to the old one.
 */
#include "sdk/ads/AdNetworkThread.h"

#include <chrono>
#include <utility>

namespace ads {

namespace {

std::chrono::steady_clock::time_point SteadyTimePoint(double seconds) {
    using namespace std::chrono;
    return steady_clock::time_point(duration_cast<steady_clock::duration>(duration<double>(seconds)));
}

}  // namespace

AdNetworkThread::~AdNetworkThread() { Stop(); }

void AdNetworkThread::UseSteppedClock(bool stepped) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stepped_ = stepped;
    }
    // A waiting worker must wake to choose its wait again for the changed clock.
    wake_.notify_all();
}

std::uint64_t AdNetworkThread::Generation() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return generation_;
}

void AdNetworkThread::Schedule(double due, Action action, std::uint64_t generation) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Tested under the lock that also covers the insertion, so a Stop cannot come between
        // them.
        if (stopping_ || generation != generation_) return;
        // The running number keeps keys unique, so actions with equal due times are both kept, in
        // order.
        queue_.emplace(Key{due, nextOrder_++}, std::move(action));
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { Run(); });
            // The new worker needs this lock before it can run an action, so actions see the id
            // already set.
            threadId_ = thread_.get_id();
        }
    }
    wake_.notify_all();
}

bool AdNetworkThread::AnyDue(double now) const {
    // What TakeDue(now + kTolerance, ...) would take.
    return !queue_.empty() && queue_.begin()->first.first <= now + kTolerance;
}

void AdNetworkThread::Advance(double now) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!stepped_ || !thread_.joinable() || stopping_) return;
    // The thread is idle between steps: with nothing due, a step would run nothing.
    if (!AnyDue(now)) return;
    horizon_ = now;
    const std::uint64_t step = ++stepsAsked_;
    wake_.notify_all();
    served_.wait(lock, [&] { return stepsDone_ >= step || stopping_; });
}

void AdNetworkThread::Stop() {
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // Moved out so that the join happens without the lock, which the worker needs in order to
        // leave Run.
        worker = std::move(thread_);
    }
    wake_.notify_all();
    served_.notify_all();
    if (worker.joinable()) worker.join();
    std::map<Key, Action> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped.swap(queue_);
        // Equal counts mean no step is pending, so a later worker starts idle.
        stepsAsked_ = stepsDone_ = 0;
        ++generation_;
        threadId_ = {};
        stopping_ = false;
    }
    // `dropped` releases what the pending actions hold, outside the lock.
}

bool AdNetworkThread::OnNetworkThread() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return threadId_ == std::this_thread::get_id();
}

void AdNetworkThread::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    Action action;
    while (!stopping_) {
        if (stepped_) {
            if (stepsDone_ == stepsAsked_) {
                wake_.wait(lock);
                continue;
            }
            if (!TakeDue(horizon_ + kTolerance, action)) {
                // Reached only when nothing more is due, so actions added by this step's own
                // actions have run too.
                stepsDone_ = stepsAsked_;
                served_.notify_all();
                continue;
            }
        } else if (!TakeDue(SteadySeconds(), action)) {
            if (queue_.empty()) {
                wake_.wait(lock);
            } else {
                // An earlier action scheduled meanwhile notifies, and the loop then looks at the
                // queue afresh.
                wake_.wait_until(lock, SteadyTimePoint(queue_.begin()->first.first));
            }
            continue;
        }
        // Run without the lock: the action may schedule more, and its handlers queue steps.
        lock.unlock();
        action();
        // Releases the action's captures before locking again, so a destructor among them may call
        // Schedule without deadlock.
        action = nullptr;
        lock.lock();
    }
}

}  // namespace ads
