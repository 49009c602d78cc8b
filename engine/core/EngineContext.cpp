#include "engine/core/EngineContext.h"

namespace {
// The current context. A function-local static so that it is made before any context user
// needs it, and destroyed after every static object made later (GameServices' holder asks
// for the engine's context first, so the engine outlives the game's services at exit).
struct Holder {
    EngineContext* context = nullptr;
    ~Holder() {
        delete context;  // stays current while it is destroyed
        context = nullptr;
    }
};
Holder& TheHolder() {
    static Holder holder;
    return holder;
}
}  // namespace

EngineContext& EngineContext::Current() {
    Holder& holder = TheHolder();
    if (!holder.context) holder.context = new EngineContext();
    return *holder.context;
}

void EngineContext::Reset(Keep keep) {
    Holder& holder = TheHolder();
    EngineContext* old = holder.context;
    if (!old) return;
    old->scenes.Reset();  // while the old context is still current and whole
    Installed kept = std::move(old->installed);
    if (keep == Keep::Counters) {
        Installed fresh;
        fresh.nextLogSinkId = kept.nextLogSinkId;
        fresh.fontGeneration = kept.fontGeneration;
        kept = std::move(fresh);
    }
    delete old;
    holder.context = new EngineContext(std::move(kept));
}
