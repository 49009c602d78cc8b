#pragma once
// A scene object: name, tag, activation, a transform, child objects and components.
//
// Objects are owned by their parent (or by the scene for root objects); components are
// owned by their object. An object built outside a scene (an object template) is handed
// to Scene::Add, which attaches it; behaviours of an attached object wake (Awake, OnEnable)
// once the scene runs and the object is active in the hierarchy.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class Scene;

class GameObject {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void tag(std::string t) { tag_ = std::move(t); }

    bool activeSelf() const { return activeSelf_; }
    // True when this object and every parent are active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Takes ownership of `child` and makes it a child of this object. With `keepWorld` the
    // child keeps its world position and rotation; otherwise its local values are kept.
    GameObject& AddChild(std::unique_ptr<GameObject> child, bool keepWorld = false);
    // Moves this object under `newParent` (nullptr: a root of its scene).
    void SetParent(GameObject* newParent, bool keepWorld = true);
    // Finds a descendant by a name or a path of names ("Window/CloseButton": a CloseButton
    // anywhere below a Window anywhere below this object); nearer matches win.
    GameObject* FindChild(std::string_view path) const;

    // The scene the object is attached to, or nullptr while it is being built.
    Scene* scene() const { return scene_; }
    bool isDestroyed() const { return destroyed_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        AttachComponent(std::move(component));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }

    template <class T>
    T* GetComponentInChildren() const {
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (T* t = child->GetComponentInChildren<T>()) return t;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    void AttachComponent(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy();
    void AttachTree(Scene* scene);
    void MarkDestroyed();
    std::unique_ptr<GameObject> DetachFromParent();

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};
