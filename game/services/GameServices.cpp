#include "game/services/GameServices.h"

#include "engine/core/EngineContext.h"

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
// The sdk's accessors find their context in the current services, made at first use like the
// rest. Set before main, so that no use of the sdk comes first.
[[maybe_unused]] const bool kSdkOwned =
    (SdkContext::SetOwner([]() -> SdkContext& { return GameServices::Current().sdk; }), true);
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
    sdk.StopNetwork();
}
