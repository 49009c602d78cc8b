#pragma once
// Hands steps from the ad network's side to the game's main thread. Any thread may queue a
// step; the frame loop drains the queue once per frame, running steps in the order queued.

#include <functional>
#include <mutex>
#include <vector>

namespace ads {

class MainThreadDispatcher {
public:
    static MainThreadDispatcher& Instance();

    void Enqueue(std::function<void()> step);
    // Main thread: runs every step queued before the call (steps queued by a step wait for
    // the next drain). Returns how many ran.
    int Drain();
    void Clear();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace ads
