#pragma once
// The game's process-wide services in one struct, as EngineContext holds the engine's: the
// sdk's context (the ad network, its main-thread dispatcher, the analytics service; the sdk's
// accessors find it here, sdk/SdkContext.h) and the game's singletons (save, analytics, stage
// and input managers, the stage pieces and the master tables, the texts, sound, ads). Each
// Instance() accessor hands out the object its slot here holds, made at first use as before;
// nothing of the game keeps state elsewhere (the controllers live in the scene).
//
// A test gets fresh services with GameServices::Reset(): the current struct is destroyed and
// the next use makes a new one. Reset the engine first (EngineContext::Reset()): its scene's
// objects unregister from these services as they go. At exit the holder destroys the
// engine's scenes before the services, for the same reason.
//
// Threads: only the ad network's thread calls in from outside the main thread, and it only
// asks for the dispatcher, which the network makes before its thread can start; the main
// thread changes the slots only after Shutdown has joined that thread.
//
// Destruction order (the members go in reverse order of declaration; the destructor first
// stops the ad network's thread):
//   1. the network's thread is stopped and joined (MobileAds::Shutdown): nothing more is
//      raised, so no event reaches what is destroyed next and nothing more is queued;
//   2. the ad manager, whose ad objects tell the network (still there) as they go;
//   3. sound, input, texts, master tables, stage pieces, stage, analytics and save managers
//      (they hold no one else's registrations);
//   4. the sdk's context: the analytics service, the network, then the dispatcher, which the
//      network's thread fed until it was joined.

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/core/ContextSlot.h"
#include "sdk/SdkContext.h"

class AdManager;
class AnalyticsManager;
class InputManager;
class LocalizationManager;
class SaveManager;
class SoundManager;
class StageManager;
class StagePieceLibrary;

struct GameServices {
    // The current services, made at first use (after the engine's context).
    static GameServices& Current();
    // Destroys the current services; the next use makes fresh ones.
    static void Reset();

    GameServices() = default;
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    SdkContext sdk;  // first: destroyed last

    ContextSlot<SaveManager> save;
    ContextSlot<AnalyticsManager> analytics;
    ContextSlot<StageManager> stage;
    ContextSlot<StagePieceLibrary> stagePieces;
    // The master tables read so far, by table class (MasterTable<Derived, Line>).
    std::unordered_map<std::type_index, std::shared_ptr<const void>> masterTables;
    ContextSlot<LocalizationManager> localization;
    ContextSlot<InputManager> input;
    ContextSlot<SoundManager> sound;
    ContextSlot<AdManager> ads;  // last: destroyed first, while the network is there
};
