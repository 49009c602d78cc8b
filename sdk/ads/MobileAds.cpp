#include "sdk/ads/MobileAds.h"

#include <chrono>

namespace ads {

MobileAds& MobileAds::Instance() {
    static MobileAds instance;
    return instance;
}

double MobileAds::Now() const {
    if (clock_) return clock_();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void MobileAds::Initialize(std::function<void()> onComplete) {
    if (!settings_.initSeconds) return;
    pending_.push_back({Now() + *settings_.initSeconds, std::move(onComplete)});
}

void MobileAds::Poll() {
    const double now = Now();
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) p.onComplete();
}

void MobileAds::Reset() {
    pending_.clear();
    settings_ = AdNetworkSettings{};
    clock_ = nullptr;
}

}  // namespace ads
