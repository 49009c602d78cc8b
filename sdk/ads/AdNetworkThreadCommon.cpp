// What the ad network's worker does alike on the desktop (a thread, AdNetworkThread.cpp) and
// in the browser (the page's timer, AdNetworkThreadBrowser.cpp).

#include "sdk/ads/AdNetworkThread.h"

#include <chrono>
#include <utility>

namespace ads {

double AdNetworkThread::SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void AdNetworkThread::Schedule(double due, Action action) { Schedule(due, std::move(action), Generation()); }

bool AdNetworkThread::TakeDue(double now, Action& out) {
    if (queue_.empty() || queue_.begin()->first.first > now) return false;
    out = std::move(queue_.begin()->second);
    queue_.erase(queue_.begin());
    return true;
}

}  // namespace ads
