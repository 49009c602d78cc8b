/*
 * Runs a behaviour's lifecycle hooks in order and in pairs, driven by changes to its enabled flag,
 * its object's active state and its scene. Wake calls Awake once and then OnEnable; live_ records
 * that OnEnable is still owed an OnDisable, whichever path switches the behaviour off.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/WorkAhead.h"

namespace {
std::uint64_t NextCreationIndex() {
    static std::uint64_t next = 0;
    return ++next;
}
}  // namespace

Behaviour::Behaviour() : creationIndex_(NextCreationIndex()) {}

Behaviour::~Behaviour() = default;

Scene* Behaviour::scene() const { return gameObject().scene(); }

void Behaviour::AddWorkAhead(std::function<bool()> step) {
    if (Scene* s = scene()) s->System<WorkAhead>().Add(*this, std::move(step));
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

void Behaviour::enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    Scene* s = scene();
    if (!s || !s->IsRunning() || !awoken_ || !gameObject().activeInHierarchy()) return;
    if (on && !live_) {
        // Set before the hook runs, so a hook that changes enabled again sees the current state.
        live_ = true;
        OnEnable();
    } else if (!on && live_) {
        live_ = false;
        OnDisable();
    }
}

void Behaviour::StartRoutine(Routine routine) {
    Scene* s = scene();
    if (!s || !gameObject().activeInHierarchy()) return;  // an inactive object runs no routines
    s->routines().Start(this, std::move(routine));
}

void Behaviour::StopAllRoutines() {
    if (Scene* s = scene()) s->routines().DropOwnedBy(this);
}

void Behaviour::Wake() {
    if (destroyed_) return;
    if (!awoken_) {
        awoken_ = true;
        Awake();
    }
    // Tested after Awake, which may itself have disabled the behaviour or deactivated its object.
    if (enabled_ && !live_ && gameObject().activeInHierarchy()) {
        live_ = true;
        OnEnable();
    }
}

void Behaviour::HierarchyActiveChanged(bool active) {
    Scene* s = scene();
    if (!s || !s->IsRunning() || destroyed_) return;
    if (active) {
        Wake();
        return;
    }
    // Deactivation drops the routines for good; waking again does not restart them.
    s->routines().DropOwnedBy(this);
    if (live_) {
        live_ = false;
        OnDisable();
    }
}

void Behaviour::AttachedToScene() {
    Scene* s = scene();
    s->Register(*this);
    if (s->IsRunning() && gameObject().activeInHierarchy()) Wake();
}

void Behaviour::DetachFromScene() {
    if (Scene* s = scene()) s->Unregister(*this);
}

void Behaviour::Destroyed() {
    if (destroyed_) return;
    if (Scene* s = scene()) s->routines().DropOwnedBy(this);
    if (live_) {
        live_ = false;
        OnDisable();
    }
    // A behaviour that never awoke gets no OnDestroy.
    if (awoken_) OnDestroy();
    destroyed_ = true;
}
