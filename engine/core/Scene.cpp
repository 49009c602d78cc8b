/*
 * Owns a tree of objects and takes their behaviours through the steps of a frame. Behaviours are
 * held in ordered_, sorted by execution order, and the steps that call them walk a copy of that
 * list, skipping those destroyed or inactive by then. Destroy only marks and queues an object;
 * FlushDestroys runs the callbacks later, so an object destroyed in the middle of a step stays in
 * memory until then.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/WorkAhead.h"

namespace {

// Visits an object before its children, depth first. The size is read again on each turn, so
// children appended by the visit are reached too.
template <class Fn>
void VisitTree(GameObject& object, const Fn& fn) {
    fn(object);
    // Index loop: a visit may add children.
    for (std::size_t i = 0; i < object.children().size(); ++i) VisitTree(*object.children()[i], fn);
}

GameObject* FindTagged(const GameObject& object, std::string_view tag) {
    // The destroyed check covers this object alone; the search still goes on into its children.
    if (!object.isDestroyed() && object.tag() == tag) return const_cast<GameObject*>(&object);
    for (const auto& child : object.children()) {
        if (GameObject* found = FindTagged(*child, tag)) return found;
    }
    return nullptr;
}

}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)) {}

// All trees get their destroy callbacks before the first root is freed. The systems go last
// because Unregister looks up WorkAhead in systems_.
Scene::~Scene() {
    routines_.Clear();
    for (auto& root : roots_) DestroyTree(*root);
    roots_.clear();
    systems_.clear();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    return Add(std::make_unique<GameObject>(std::move(name)), parent, false);
}

GameObject& Scene::Add(std::unique_ptr<GameObject> object, GameObject* parent, bool keepWorld) {
    if (parent) return parent->AddChild(std::move(object), keepWorld);
    // Taken before the move, which leaves the pointer null.
    GameObject& ref = *object;
    roots_.push_back(std::move(object));
    ref.RefreshActiveInHierarchy();
    ref.AttachTree(this);
    return ref;
}

GameObject& Scene::Instantiate(const ObjectTemplate& tmpl, Vec3 worldPosition, float rotationZ, GameObject* parent) {
    std::unique_ptr<GameObject> object = tmpl();
    // While detached the object has no parent, so its local position and rotation are its world
    // ones too. Passing keepWorld as true asks for them to be preserved under the new parent.
    object->transform().localPosition(worldPosition);
    object->transform().localRotationZ(rotationZ);
    return Add(std::move(object), parent, true);
}

void Scene::Destroy(GameObject& object) {
    // A repeated call is ignored, so the object is not queued twice.
    if (object.isDestroyed()) return;
    object.MarkDestroyed();
    pendingDestroy_.push_back(&object);
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& root : roots_) {
        if (GameObject* found = FindTagged(*root, tag)) return found;
    }
    return nullptr;
}

// For "Panel/Button" the head is "Panel", and the rest is looked up below each live root of that
// name. Without a slash the head is the whole path. Only when this finds nothing is the full path
// tried below every live root, so a root wins over a deeper object of the same name.
GameObject* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->isDestroyed()) continue;
        if (root->name() == head) {
            if (slash == std::string_view::npos) return root.get();
            if (GameObject* found = root->FindChild(path.substr(slash + 1))) return found;
        }
    }
    for (const auto& root : roots_) {
        if (root->isDestroyed()) continue;
        if (GameObject* found = root->FindChild(path)) return found;
    }
    return nullptr;
}

void Scene::Run() {
    if (running_) return;
    // Set before the first Wake, so IsRunning is already true inside it and a second call returns
    // at once.
    running_ = true;
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        VisitTree(*roots_[i], [](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            // Wake may append components or roots, hence the index loops; the objects are held by
            // pointer and do not move when a vector grows.
            for (std::size_t c = 0; c < o.components().size(); ++c) {
                if (auto* b = dynamic_cast<Behaviour*>(o.components()[c].get())) b->Wake();
            }
        });
    }
}

void Scene::Register(Behaviour& b) {
    // The newest of its execution order: after every one of the same order.
    const int order = b.ExecutionOrder();
    // With orders 0, 0, 5 in the list, a new 0 goes in at index 2, before the 5. The search needs
    // a sorted list, so a behaviour's ExecutionOrder must not change while it is registered.
    const auto at = std::upper_bound(ordered_.begin(), ordered_.end(), order,
                                     [](int o, const Behaviour* other) { return o < other->ExecutionOrder(); });
    ordered_.insert(at, &b);
}

void Scene::Unregister(Behaviour& b) {
    std::erase(ordered_, &b);
    // FindSystem is used rather than System, which would create a WorkAhead just to remove nothing
    // from it.
    if (WorkAhead* ahead = FindSystem<WorkAhead>()) ahead->Remove(b);
}

void Scene::RunFixedUpdate() {
    const std::vector<Behaviour*> list = OrderedBehaviours();  // copy: calls may add behaviours
    for (Behaviour* b : list) {
        // The flags are read right before the call, since an earlier behaviour in the list may
        // have destroyed or disabled this one. Until RunStartAndUpdate has set started_, a
        // behaviour gets no FixedUpdate.
        if (!b->destroyed_ && b->started_ && b->isActiveAndEnabled()) b->FixedUpdate();
    }
}

void Scene::StepSystems(float seconds) {
    for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->FixedStep(seconds);
}

void Scene::RunBeforeUpdate() {
    for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->BeforeUpdate();
}

void Scene::RunStartAndUpdate() {
    // Both loops share this copy, so a behaviour added by a Start or an Update waits for the next
    // call. The Starts come in a loop of their own, so they run before the first Update of the
    // pass.
    const std::vector<Behaviour*> list = OrderedBehaviours();
    for (Behaviour* b : list) {
        if (b->destroyed_ || b->started_ || !b->isActiveAndEnabled()) continue;
        b->started_ = true;
        b->Start();
    }
    for (Behaviour* b : list) {
        if (!b->destroyed_ && b->started_ && b->isActiveAndEnabled()) b->Update();
    }
    for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->FrameUpdate();
}

void Scene::BroadcastApplicationPause(bool paused) {
    const std::vector<Behaviour*> list = OrderedBehaviours();
    for (Behaviour* b : list) {
        // Unlike the update steps, this does not ask for started_, so a behaviour can be told of a
        // pause before its Start.
        if (!b->destroyed_ && b->isActiveAndEnabled()) b->OnApplicationPause(paused);
    }
}

void Scene::BroadcastApplicationFocus(bool focused) {
    const std::vector<Behaviour*> list = OrderedBehaviours();
    for (Behaviour* b : list) {
        if (!b->destroyed_ && b->isActiveAndEnabled()) b->OnApplicationFocus(focused);
    }
}

// Marks on the way down and calls back on the way up, so a child's behaviours are told before its
// parent's. Detaching is a second loop, so each behaviour here has had its callback before this
// loop detaches the first component.
void Scene::DestroyTree(GameObject& object) {
    object.MarkDestroyed();
    for (auto& child : object.children()) DestroyTree(*child);
    for (auto& c : object.components()) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->Destroyed();
    }
    for (auto& c : object.components()) c->DetachFromScene();
}

void Scene::FlushDestroys() {
    // Destroying may queue more destroys (OnDestroy of a behaviour); loop until none are left.
    while (!pendingDestroy_.empty()) {
        std::vector<GameObject*> batch;
        // The swap leaves pendingDestroy_ empty, so destroys queued by callbacks do not grow the
        // vector being walked.
        batch.swap(pendingDestroy_);
        for (GameObject* object : batch) DestroyTree(*object);
        for (GameObject* object : batch) {
            // An object whose parent is in the same batch goes with its parent.
            bool parentQueued = false;
            for (GameObject* p = object->parent(); p; p = p->parent()) {
                if (std::find(batch.begin(), batch.end(), p) != batch.end()) parentQueued = true;
            }
            if (!parentQueued) object->DetachFromParent().reset();
        }
    }
}
