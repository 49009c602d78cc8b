#pragma once
// A scene: its root objects, the registry of behaviours in call order, the routines started
// by its behaviours, deferred destroys and optional systems (physics, drawing) that the
// frame loop drives.
//
// Sections: building and lookup · frame steps (called by the frame loop) · systems.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

class Behaviour;

// A part of a scene that the frame loop steps besides the behaviours (physics, drawing).
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // One physics step of `seconds` of game time, after every FixedUpdate of the step.
    virtual void FixedStep(float /*seconds*/) {}
    // Once per frame, after the input is read and the before-update hooks ran, before any
    // Start or Update: where the UI captures the pointer for the frame.
    virtual void BeforeUpdate() {}
    // Once per frame, after every Update and before the routines (tweens, animation, particles).
    virtual void FrameUpdate() {}
};

// Builds a detached object tree: an object template, instantiated by path (Resources).
using ObjectTemplate = std::function<std::unique_ptr<GameObject>()>;

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();  // disables and destroys every object (OnDisable, OnDestroy)
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }

    // --- building and lookup ---
    // Creates an active object under `parent` (or as a root).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Attaches a detached object tree under `parent` (or as a root).
    GameObject& Add(std::unique_ptr<GameObject> object, GameObject* parent = nullptr, bool keepWorld = true);
    // Builds the template and attaches it at a world position and rotation under `parent`.
    GameObject& Instantiate(const ObjectTemplate& tmpl, Vec3 worldPosition, float rotationZ = 0.0f,
                            GameObject* parent = nullptr);
    // Destroys the object and its children at the end of the frame.
    void Destroy(GameObject& object);
    // The first object (in tree order, active or not) with this tag, or nullptr.
    GameObject* FindWithTag(std::string_view tag) const;
    // An object by name, or by a path of names where the first is a root or any object.
    GameObject* Find(std::string_view path) const;
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // --- frame steps ---
    // Wakes every active object: the scene starts running (called once by the scene manager).
    void Run();
    bool IsRunning() const { return running_; }
    void RunFixedUpdate();
    void StepSystems(float seconds);
    void RunBeforeUpdate();
    void RunStartAndUpdate();
    void RunRoutines() { routines_.RunDue(); }
    void FlushDestroys();
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationFocus(bool focused);
    RoutineRunner& routines() { return routines_; }
    // Behaviours in call order (execution order, then creation); skips destroyed ones.
    const std::vector<Behaviour*>& OrderedBehaviours() const { return ordered_; }

    // --- systems ---
    template <class T>
    T& System() {
        auto& slot = systems_[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_unique<T>(*this);
            systemOrder_.push_back(slot.get());
        }
        return static_cast<T&>(*slot);
    }
    template <class T>
    T* FindSystem() const {
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

private:
    friend class Behaviour;
    friend class GameObject;
    void Register(Behaviour& b);
    void Unregister(Behaviour& b);
    void DestroyTree(GameObject& object);

    std::string name_;
    bool running_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
    // In call order: execution order, then the order they came to the scene. A behaviour is
    // put in its place as it comes, so that one more (a tween, a window's) costs no sort.
    std::vector<Behaviour*> ordered_;
    RoutineRunner routines_;
    std::vector<GameObject*> pendingDestroy_;
    std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
    std::vector<SceneSystem*> systemOrder_;
};
