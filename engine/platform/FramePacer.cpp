#include "engine/platform/FramePacer.h"

namespace {
constexpr double kDefaultHz = 60.0;
constexpr double kCheckSpan = 0.5;  // seconds of frames the vsync check counts at a time
constexpr double kFirstLook = 0.1;  // the check judges a span once it is this long
constexpr double kTooFast = 1.5;    // frames beyond this many times the display's rate
}  // namespace

FramePacer::FramePacer(double refreshHz, bool vsync) : limiting_(!vsync) { SetRefresh(refreshHz); }

void FramePacer::SetRefresh(double refreshHz) { period_ = 1.0 / (refreshHz > 0.0 ? refreshHz : kDefaultHz); }

double FramePacer::AfterPresent(double now) {
    if (!limiting_) CheckVsync(now);
    return limiting_ ? Limit(now) : 0.0;
}

void FramePacer::CheckVsync(double now) {
    if (spanStart_ < 0.0) {
        spanStart_ = now;
        spanFrames_ = 0;
        return;
    }
    ++spanFrames_;
    const double span = now - spanStart_;
    if (span >= kFirstLook && spanFrames_ > kTooFast * span / period_) limiting_ = true;
    if (span < kCheckSpan) return;
    spanStart_ = now;
    spanFrames_ = 0;
}

double FramePacer::Limit(double now) {
    deadline_ = deadline_ < 0.0 ? now + period_ : deadline_ + period_;
    // A frame that came late starts the count afresh: no burst of frames to catch up.
    if (deadline_ < now) deadline_ = now;
    return deadline_ - now;
}
