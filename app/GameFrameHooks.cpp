/*
 * Drives the ad network from the frame loop, on summed frame time when the clock is stepped.
 */
#include "app/GameFrameHooks.h"

#include "engine/core/Time.h"
#include "engine/platform/FrameLoop.h"
#include "sdk/ads/MainThreadDispatcher.h"
#include "sdk/ads/MobileAds.h"

void GameFrameHooks::Install(FrameLoop& loop, bool steppedClock) {
    if (steppedClock) ads::MobileAds::Instance().SetClock([this] { return networkClock_; });
    loop.AddBeforeUpdateHook([this] {
        // Added before Poll, so that a stepped clock already includes this frame's time.
        networkClock_ += Time::UnscaledDelta();
        ads::MobileAds::Instance().Poll();
        ads::MainThreadDispatcher::Instance().Drain();
    });
}

void GameFrameHooks::ReleaseClock() { ads::MobileAds::Instance().SetClock(nullptr); }
