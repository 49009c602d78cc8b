#pragma once
// The ad network's own thread: a queue of actions ordered by their due time on the network's
// clock (ties in the order they were scheduled), run one after another on that thread.
//
// Two clocks:
//  - steady (default): the thread sleeps until the next action is due on the machine's
//    steady clock, as a real network's thread would;
//  - stepped: the thread never looks at wall time. Advance(now), called by the main thread
//    once per frame, wakes it when an action is due by `now`; it runs every action due by
//    then (also those that running actions schedule for no later than `now`) and Advance
//    returns only when it is done. Between two Advance calls the thread is idle, so the
//    queue holds every action that can come due, and its earliest due time, read under the
//    lock, says exactly whether a step would run anything: when it would not, Advance
//    returns at once and the thread is left asleep. An action scheduled between two calls
//    (from the main thread, or by an action of the previous step) runs in the first call
//    whose `now` reaches its due time, never later. The same frames therefore always see
//    the same events, whatever the machine's speed.
//
// The thread starts with the first Schedule and ends with Stop (or the destructor).
//
// In the browser there are no threads (AdNetworkThreadBrowser.cpp): the page's timer stands in
// for the thread. It fires at the next due time, between frames, and runs what is due on the
// main thread; the actions hand their events to the same main-thread dispatcher as here. What
// both share is in AdNetworkThreadCommon.cpp.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace ads {

class AdNetworkThread {
public:
    using Action = std::function<void()>;

    AdNetworkThread() = default;
    ~AdNetworkThread();
    AdNetworkThread(const AdNetworkThread&) = delete;
    AdNetworkThread& operator=(const AdNetworkThread&) = delete;

    // Set before anything is scheduled: true for a stepped clock (see above).
    void UseSteppedClock(bool stepped);
    // Any thread: runs `action` on the network's thread once the clock reaches `due` (seconds).
    // Dropped while Stop is under way.
    void Schedule(double due, Action action);
    // The number of Stops so far.
    std::uint64_t Generation() const;
    // As Schedule, but dropped when the thread has been stopped since `generation` was read:
    // what was under way before a Stop stays dropped.
    void Schedule(double due, Action action, std::uint64_t generation);
    // Main thread, stepped clock: runs what is due by `now` and returns when that is done;
    // returns at once, without waking the thread, when nothing is. Does nothing with the
    // steady clock.
    void Advance(double now);
    // Not from the network's thread: drops every pending action and joins the thread.
    void Stop();
    // True on the network's thread (for checks).
    bool OnNetworkThread() const;

    // Seconds on the machine's steady clock: the steady mode's time base.
    static double SteadySeconds();
    // Due times within this of the stepped clock count as reached (summed frame times).
    static constexpr double kTolerance = 1e-6;

private:
    using Key = std::pair<double, std::uint64_t>;  // due, order of scheduling

    void Run();
    // With the lock held, stepped clock: an action is due by `now` (within kTolerance).
    bool AnyDue(double now) const;
    // With the lock held: the next due action, if it is due by `now`.
    bool TakeDue(double now, Action& out);

    mutable std::mutex mutex_;
    std::condition_variable wake_;    // the thread waits here for work, time or a step
    std::condition_variable served_;  // Advance waits here for the thread to finish a step
    std::map<Key, Action> queue_;
    std::uint64_t nextOrder_ = 0;
    std::uint64_t generation_ = 0;
    bool stepped_ = false;
    bool stopping_ = false;
    double horizon_ = 0.0;          // stepped: run what is due by this time
    std::uint64_t stepsAsked_ = 0;  // stepped: Advance calls so far
    std::uint64_t stepsDone_ = 0;   // stepped: steps the thread has finished
    std::thread thread_;
    std::thread::id threadId_;
#ifdef __EMSCRIPTEN__
    void ArmTimer();
    static void OnTimer(void* self);
    long timer_ = 0;          // the page's timer for the earliest due action, 0 when none
    double timerDue_ = 0.0;   // when it fires
#endif
};

}  // namespace ads
