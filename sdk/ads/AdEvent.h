#pragma once
// One event of an ad object: a list of handlers, called in the order they were subscribed.
// Any thread may subscribe; the network raises the event on its own thread, so a handler
// must only hand its work on (to the MainThreadDispatcher) and never call back into the ad.

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace ads {

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    void Subscribe(Handler handler) {
        std::lock_guard<std::mutex> lock(mutex_);
        handlers_.push_back(std::move(handler));
    }
    AdEvent& operator+=(Handler handler) {
        Subscribe(std::move(handler));
        return *this;
    }

    // The network's side: calls every handler subscribed before the call. A handler that
    // subscribes another one does not deadlock; the new one hears the next raise.
    void Raise(Args... args) const {
        std::vector<Handler> handlers;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            handlers = handlers_;
        }
        for (const Handler& h : handlers) {
            if (h) h(args...);
        }
    }

    // Drops every handler (and what they hold).
    void Clear() {
        std::vector<Handler> dropped;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            dropped.swap(handlers_);
        }
    }

private:
    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};

}  // namespace ads
