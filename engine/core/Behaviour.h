#pragma once
// A scripted component: the engine calls its lifecycle hooks in the frame order of the
// engine (see FrameLoop.h). Awake runs when the object is first active in a running scene,
// Start before the first Update, then Update every frame and FixedUpdate every physics
// step while the object is active and the behaviour enabled.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class Collider2D;
class Scene;
class WireBase;

class Behaviour : public Component {
public:
    ~Behaviour() override;

    // A disabled behaviour gets no Start, Update, FixedUpdate or trigger calls; its routines go on.
    bool enabled() const { return enabled_; }
    void enabled(bool on);
    bool isActiveAndEnabled() const;

    // The references to its scene that the builder sets (its Wire members, engine/core/Wire.h),
    // in declaration order; ValidateWiring (engine/core/Wiring.h) reports each one left unset.
    const std::vector<const WireBase*>& wires() const { return wires_; }

    // Calls are sorted by execution order (smaller first), then by creation order.
    virtual int ExecutionOrder() const { return 0; }

    // Starts a routine owned by this behaviour (see Routine.h for the timing rules).
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The window took (true) or lost the keyboard focus (desktop windows only).
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    std::uint64_t creationIndex() const { return creationIndex_; }
    bool hasStarted() const { return started_; }

protected:
    Behaviour();
    // Adds a source of small steps to the scene's work ahead (WorkAhead.h): `step` runs at frame
    // ends while this behaviour is active and enabled, and returns whether it did something.
    void AddWorkAhead(std::function<bool()> step);

private:
    friend class GameObject;
    friend class Scene;
    friend class WireBase;
    void HierarchyActiveChanged(bool active) override;
    void AttachedToScene() override;
    void DetachFromScene() override;
    void Wake();
    void Destroyed();
    Scene* scene() const;

    std::uint64_t creationIndex_;
    std::vector<const WireBase*> wires_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable called and not yet matched by OnDisable
    bool destroyed_ = false;
};
