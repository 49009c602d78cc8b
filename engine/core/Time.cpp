/*
 * Reads and advances the clock held by the current EngineContext. BeginFrame turns the real length
 * of a frame into scaled and unscaled durations, and EndFixedSteps then sets the fraction used for
 * drawing between physics steps.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/EngineContext.h"

namespace {
using Clock = EngineContext::Clock;
Clock& TheClock() { return EngineContext::Current().time; }
}  // namespace

double Time::Now() { return TheClock().now; }
float Time::Delta() { return TheClock().delta; }
float Time::UnscaledDelta() { return TheClock().unscaledDelta; }
float Time::Scale() { return TheClock().scale; }
void Time::SetScale(float scale) { TheClock().scale = std::max(0.0f, scale); }
std::int64_t Time::FrameCount() { return TheClock().frame; }
float Time::FixedAlpha() { return TheClock().fixedAlpha; }

void Time::BeginFrame(double realSeconds) {
    Clock& c = TheClock();
    // The cap comes before the scale: 0.5 s at scale 2 counts as 1/3 s and moves game time by 2/3
    // s. A negative duration counts as 0.
    const double capped = std::clamp(realSeconds, 0.0, kMaxFrameSeconds);
    const double scaled = capped * static_cast<double>(c.scale);
    c.unscaledDelta = static_cast<float>(capped);
    c.delta = static_cast<float>(scaled);
    c.now += scaled;
    ++c.frame;
}

void Time::EndFixedSteps(double leftoverSeconds) {
    // A leftover of 0.005 s with steps of 0.02 s gives 0.25.
    const double alpha = leftoverSeconds / static_cast<double>(kFixedDelta);
    TheClock().fixedAlpha = static_cast<float>(std::clamp(alpha, 0.0, 1.0));
}

