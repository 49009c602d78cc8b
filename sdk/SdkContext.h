#pragma once
// The sdk's process-wide state in one struct, as EngineContext holds the engine's: the ad
// network stand-in, its main-thread dispatcher and the analytics service. Their Instance()
// accessors hand out the object in their slot of SdkContext::Current(), made at first use.
//
// Where the current context lives: a program that keeps it among its own services (the
// game: GameServices::sdk) names it with SetOwner, and then owns its lifetime; otherwise the
// sdk keeps one of its own (a program of the sdk and the engine alone, like the ad network's
// stress test), destroyed at exit before the engine's context.
//
// Threads: only the ad network's thread calls in from outside the main thread, and it only
// asks for the dispatcher, which the network makes before its thread can start. The owner is
// set before main (never while the thread runs), and the main thread changes the slots only
// after the thread was joined.
//
// Destruction order (Clear, and the destructor): the network's thread is stopped and joined
// first, so nothing is raised or queued from then on; then the analytics service, the
// network, and last the dispatcher, which the network's thread fed until it was joined.

#include "engine/core/ContextSlot.h"

namespace ads {
class MainThreadDispatcher;
class MobileAds;
}  // namespace ads
namespace analytics {
class AnalyticsService;
}  // namespace analytics

struct SdkContext {
    // Returns the program's current context, made at first use.
    using Owner = SdkContext& (*)();

    // The current context: the owner's, else the sdk's own.
    static SdkContext& Current();
    // The program keeps the current context from now on (nullptr: the sdk's own again). Set
    // it before the first use of the sdk.
    static void SetOwner(Owner owner);
    // Destroys what the current context holds (Clear); the next use makes fresh objects. A
    // program whose services use the network resets those instead (GameServices::Reset).
    static void Reset();

    SdkContext() = default;
    ~SdkContext();
    SdkContext(const SdkContext&) = delete;
    SdkContext& operator=(const SdkContext&) = delete;

    // Stops and joins the network's thread, when there is a network: nothing more is raised
    // or queued afterwards.
    void StopNetwork();
    // Destroys every object held, in the order above.
    void Clear();

    ContextSlot<ads::MainThreadDispatcher> dispatcher;
    ContextSlot<ads::MobileAds> mobileAds;
    ContextSlot<analytics::AnalyticsService> analyticsService;
};
