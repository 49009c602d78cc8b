#include "game/services/GameServices.h"

#include "engine/core/EngineContext.h"
#include "sdk/ads/MainThreadDispatcher.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/analytics/AnalyticsService.h"

namespace {
struct Holder {
    GameServices* services = nullptr;
    ~Holder() {
        // At exit: the scene's objects unregister from the services as they go.
        EngineContext::Current().scenes.Reset();
        delete services;  // stays current while it is destroyed
        services = nullptr;
    }
};
Holder& TheHolder() {
    // The engine's context first, so that its holder is destroyed after this one at exit.
    static Holder holder = (EngineContext::Current(), Holder{});
    return holder;
}
}  // namespace

GameServices& GameServices::Current() {
    Holder& holder = TheHolder();
    if (!holder.services) holder.services = new GameServices();
    return *holder.services;
}

void GameServices::Reset() {
    Holder& holder = TheHolder();
    delete holder.services;
    holder.services = nullptr;
}

GameServices::~GameServices() {
    if (mobileAds) mobileAds->Shutdown();
}

// The sdk declares its accessors; the game's services own what they hand out, so the sdk
// needs no header of the game.
ads::MainThreadDispatcher& ads::MainThreadDispatcher::Instance() {
    return GameServices::Current().dispatcher.GetOrMake([] { return new MainThreadDispatcher(); });
}

ads::MobileAds& ads::MobileAds::Instance() {
    return GameServices::Current().mobileAds.GetOrMake([] { return new MobileAds(); });
}

analytics::AnalyticsService& analytics::AnalyticsService::Instance() {
    return GameServices::Current().analyticsService.GetOrMake([] { return new AnalyticsService(); });
}
