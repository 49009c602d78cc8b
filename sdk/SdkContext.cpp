#include "sdk/SdkContext.h"

#include "engine/core/EngineContext.h"
#include "sdk/ads/MainThreadDispatcher.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/analytics/AnalyticsService.h"

namespace {

// Constant-initialised, so already null when a program's static initialisers set it.
SdkContext::Owner g_owner = nullptr;

SdkContext& OwnContext() {
    // The engine's context first, so that it is destroyed after this one at exit: the
    // network and the analytics service log and trace as they go.
    EngineContext::Current();
    static SdkContext own;
    return own;
}

}  // namespace

SdkContext& SdkContext::Current() { return g_owner ? g_owner() : OwnContext(); }

void SdkContext::SetOwner(Owner owner) { g_owner = owner; }

void SdkContext::Reset() { Current().Clear(); }

SdkContext::~SdkContext() { Clear(); }

void SdkContext::StopNetwork() {
    if (mobileAds) mobileAds->Shutdown();
}

void SdkContext::Clear() {
    StopNetwork();
    analyticsService.Reset();
    mobileAds.Reset();
    dispatcher.Reset();
}
