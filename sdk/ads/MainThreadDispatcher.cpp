/*
 * Keeps a mutex-guarded list of steps that Drain empties and runs.
 */
#include "sdk/ads/MainThreadDispatcher.h"

#include "sdk/SdkContext.h"

namespace ads {

MainThreadDispatcher& MainThreadDispatcher::Instance() {
    return SdkContext::Current().dispatcher.GetOrMake([] { return new MainThreadDispatcher(); });
}

void MainThreadDispatcher::Enqueue(std::function<void()> step) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(step));
}

int MainThreadDispatcher::Drain() {
    std::vector<std::function<void()>> steps;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taking the whole list lets the steps run without the lock, so a step can call Enqueue
        // without a deadlock.
        steps.swap(queue_);
    }
    for (auto& step : steps) step();
    return static_cast<int>(steps.size());
}

void MainThreadDispatcher::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
}

}  // namespace ads
