/*
 * Keeps the object tree: who owns whom, which objects are active, and what their components are
 * told when that changes. An object's activation is a cached flag worked out from its parent's
 * cached flag, so updates run from the parent down. A subtree built outside a scene has its
 * activation settled before it is attached, while SetParent moves an object within a scene by
 * handing its owning pointer from one list to another.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

Transform& Component::transform() const { return gameObject_->transform(); }

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Children first, then own components, each in reverse order of creation.
    while (!children_.empty()) children_.pop_back();
    while (!components_.empty()) components_.pop_back();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    // The parent's flag must already be up to date here. Switching on a child under an inactive
    // parent gives true && false, which equals the old value, so no component is told and the walk
    // stops.
    const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Parents are told before children when activating, after them when deactivating.
    if (now) {
        for (auto& c : components_) c->HierarchyActiveChanged(true);
        for (auto& child : children_) child->RefreshActiveInHierarchy();
    } else {
        for (auto& child : children_) child->RefreshActiveInHierarchy();
        for (auto& c : components_) c->HierarchyActiveChanged(false);
    }
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    // The owner is set by now, so the hook can use it. Without a scene the call waits for
    // AttachTree.
    if (scene_) ref.AttachedToScene();
}

void GameObject::AttachTree(Scene* scene) {
    assert(scene_ == nullptr);
    scene_ = scene;
    for (auto& c : components_) c->AttachedToScene();
    for (auto& child : children_) child->AttachTree(scene);
}

GameObject& GameObject::AddChild(std::unique_ptr<GameObject> child, bool keepWorld) {
    assert(child && child->parent_ == nullptr && child->scene_ == nullptr);
    // The pose is read before parent_ changes, while it still describes where the child was.
    const Vec3 worldPos = child->transform_.position();
    const float worldRot = child->transform_.rotationZ();
    GameObject& ref = *child;
    ref.parent_ = this;
    children_.push_back(std::move(child));
    if (keepWorld) {
        ref.transform_.position(worldPos);
        ref.transform_.rotationZ(worldRot);
    }
    // Detached components ignore the activation change; attaching then wakes what is active.
    ref.RefreshActiveInHierarchy();
    if (scene_) ref.AttachTree(scene_);
    return ref;
}

std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    if (!parent_ && !scene_) {
        Log::Error("GameObject '" + name_ + "' has neither a parent nor a scene to be detached from");
        assert(false && "detaching an object that belongs to nothing");
        return nullptr;
    }
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
    if (it == siblings.end()) {
        // Not among its parent's children: nothing here owns it, so nothing is moved.
        Log::Error("GameObject '" + name_ + "' is missing from its parent's children; not detached");
        assert(false && "an object missing from its siblings");
        return nullptr;
    }
    // Moved out before the erase, which would otherwise destroy the object this method runs on.
    // scene_ stays set, as SetParent needs it to reach the roots.
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
}

void GameObject::SetParent(GameObject* newParent, bool keepWorld) {
    // An object outside a scene is left where it is; AddChild is the way to place one.
    if (newParent == parent_ || !scene_) return;
    const Vec3 worldPos = transform_.position();
    const float worldRot = transform_.rotationZ();
    std::unique_ptr<GameObject> self = DetachFromParent();
    if (!self) return;  // logged: it could not be taken from where it was
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
    } else {
        scene_->roots_.push_back(std::move(self));
    }
    if (keepWorld) {
        transform_.position(worldPos);
        transform_.rotationZ(worldRot);
    }
    RefreshActiveInHierarchy();
}

GameObject* GameObject::FindChild(std::string_view path) const {
    // For "Window/CloseButton" the head is "Window" and "CloseButton" is sought below each direct
    // child of that name, moving to the next Window if one lacks it. Without a slash the head is
    // the whole path.
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& child : children_) {
        if (child->destroyed_ || child->name_ != head) continue;
        if (slash == std::string_view::npos) return child.get();
        if (GameObject* found = child->FindChild(path.substr(slash + 1))) return found;
    }
    // Each name of a path may sit at any depth below the one before it.
    for (const auto& child : children_) {
        if (child->destroyed_) continue;
        if (GameObject* found = child->FindChild(path)) return found;
    }
    return nullptr;
}

// Only sets flags down the subtree and frees nothing; FindChild skips marked objects from then on.
void GameObject::MarkDestroyed() {
    if (destroyed_) return;
    for (auto& child : children_) child->MarkDestroyed();
    destroyed_ = true;
}
