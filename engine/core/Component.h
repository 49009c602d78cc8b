#pragma once
// Base of everything attached to a scene object (behaviours, renderers, colliders, ...).

class GameObject;
class Transform;

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    // Called by the owning object when it becomes active or inactive in the hierarchy.
    virtual void HierarchyActiveChanged(bool /*active*/) {}
    // Called once when the owning object is attached to a scene (or at creation if it already is).
    virtual void AttachedToScene() {}
    // Called once when the object leaves its scene for good (destroyed, or the scene ends),
    // before the component is freed: registrations with the scene's systems end here.
    virtual void DetachFromScene() {}
    GameObject* gameObject_ = nullptr;
};
