/*
 * Gives ads their settings, clock, fill draws and network thread, and tracks those on screen. Ads
 * schedule against Now; with a given clock, Poll advances the thread to that time. AdOpened and
 * AdClosed keep shown_ and the display, if there is one, in step.
 */
#include "sdk/ads/MobileAds.h"

#include <algorithm>
#include <utility>

#include "sdk/SdkContext.h"
#include "sdk/ads/FullScreenAd.h"
#include "sdk/ads/MainThreadDispatcher.h"

namespace ads {

MobileAds& MobileAds::Instance() {
    return SdkContext::Current().mobileAds.GetOrMake([] { return new MobileAds(); });
}

MobileAds::MobileAds() : fillDraws_(0) {
    // The dispatcher must outlive this object: the thread queues steps on it until joined.
    MainThreadDispatcher::Instance();
}

MobileAds::~MobileAds() { Shutdown(); }

void MobileAds::Configure(const AdNetworkSettings& settings, std::uint64_t seed) {
    settings_ = settings;
    fillDraws_.seed(seed);
}

void MobileAds::SetClock(std::function<double()> clock) {
    clock_ = std::move(clock);
    thread_.UseSteppedClock(static_cast<bool>(clock_));
}

double MobileAds::Now() const { return clock_ ? clock_() : AdNetworkThread::SteadySeconds(); }

void MobileAds::Initialize(std::function<void()> onComplete) {
    // Without a delay set, nothing is scheduled and onComplete is never called.
    if (!settings_.initSeconds) return;
    thread_.Schedule(Now() + *settings_.initSeconds, [done = std::move(onComplete)] {
        if (done) done();
    });
}

void MobileAds::Poll() {
    if (clock_) thread_.Advance(clock_());
}

bool MobileAds::DrawFill() {
    // 53 random bits as a fraction in [0, 1): the same on every standard library.
    const double draw = static_cast<double>(fillDraws_() >> 11) * (1.0 / 9007199254740992.0);
    // The draw stays below 1, so a fill of 1 always fills and 0 never does; with 0.25, a draw of
    // 0.2 fills and 0.25 does not.
    return draw < settings_.fill;
}

double MobileAds::ShownAdTimeLeft() const { return shown_.empty() ? 0.0 : shown_.back()->TimeLeft(Now()); }

void MobileAds::CloseShownAd() {
    if (!shown_.empty()) shown_.back()->CloseEarly();
}

void MobileAds::AdOpened(std::shared_ptr<FullScreenAd> ad, double length) {
    const AdKind kind = ad->Kind();
    shown_.push_back(std::move(ad));
    if (display_) display_->AdOpened(kind, length, kind == AdKind::Rewarded);
}

void MobileAds::AdClosed(const FullScreenAd& ad) {
    const auto it = std::find_if(shown_.begin(), shown_.end(), [&](const auto& s) { return s.get() == &ad; });
    if (it == shown_.end()) return;
    // This drops one owner of the ad, yet `ad` is read below, so the caller must hold another.
    shown_.erase(it);
    if (display_) display_->AdClosed(ad.Kind());
}

void MobileAds::Shutdown() { thread_.Stop(); }

}  // namespace ads
