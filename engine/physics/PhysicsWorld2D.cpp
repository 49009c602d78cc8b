/*
 * Keeps one Box2D body per object that has a Rigidbody2D or colliders, and carries poses both ways
 * between bodies and transforms. A fixed step pushes activity and moved transforms into Box2D,
 * steps the world, pulls the results back, then delivers the trigger enters that the contact
 * listener queued meanwhile. Callbacks wait until the end because Box2D locks its world while
 * stepping, and game code may want to change bodies. AddRigidbody and AddCollider create an
 * object's shared body on demand, and the removal of its last user destroys it.
 */
#include "engine/physics/PhysicsWorld2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
// A contact counts as ground when its normal is within 45 degrees of straight up.
constexpr float kGroundNormalY = 0.7071f;
// Mass is density times area, so a 2 by 3 box weighs 6. Trigger polygons get the same density and
// add to their body's mass.
constexpr float kPolygonDensity = 1.0f;

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

b2BodyType ToB2(Rigidbody2D::BodyType type) {
    switch (type) {
        case Rigidbody2D::BodyType::Dynamic: return b2_dynamicBody;
        case Rigidbody2D::BodyType::Kinematic: return b2_kinematicBody;
        case Rigidbody2D::BodyType::Static: return b2_staticBody;
    }
    return b2_staticBody;
}

bool IsLive(const GameObject& object) { return object.activeInHierarchy() && !object.isDestroyed(); }

// Reads back the pointer that CreateFixture stored. The contact callbacks use it as a key or queue
// it, without calling into the collider.
Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// The point in the frame of `object` (its world position and z-rotation, no scale).
Vec2 ToObjectFrame(const GameObject& object, Vec2 world) {
    const Vec2 d = world - object.transform().position().xy();
    // The angle is negated to undo the object's rotation. For an object at (1, 0) turned by 90
    // degrees, the world point (1, 2) has d = (0, 2) and becomes (2, 0) in the object's frame.
    const float r = -object.transform().rotationZ() * kDegToRad;
    return {d.x * std::cos(r) - d.y * std::sin(r), d.x * std::sin(r) + d.y * std::cos(r)};
}

// True when `body` touches a solid collider below it.
bool StandsOnSomething(b2Body& body) {
    for (b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next) {
        b2Contact& contact = *edge->contact;
        // Box2D lists a contact as soon as the bounding boxes overlap, so a listed contact need
        // not be touching.
        if (!contact.IsTouching() || !contact.IsEnabled()) continue;
        if (contact.GetFixtureA()->IsSensor() || contact.GetFixtureB()->IsSensor()) continue;
        b2WorldManifold manifold;
        contact.GetWorldManifold(&manifold);
        // The normal points from A to B: up into the body when it is B.
        const float up = contact.GetFixtureB()->GetBody() == &body ? manifold.normal.y : -manifold.normal.y;
        // On a 30 degree slope the normal's y is about 0.87, which counts as ground; on a 60
        // degree slope it is 0.5, which does not.
        if (up > kGroundNormalY) return true;
    }
    return false;
}

// See Rigidbody2D.h: a body at rest on the ground reads a vertical speed of exactly 0.
void SnapResting(b2Body& body) {
    const b2Vec2 v = body.GetLinearVelocity();
    // The cheap speed tests come first and the walk over the contacts last. The ground test keeps
    // a jump's slow top from being snapped to 0 in mid-air.
    if (v.y == 0.0f || std::fabs(v.y) >= Rigidbody2D::kRestingSpeed || !StandsOnSomething(body)) return;
    body.SetLinearVelocity({v.x, 0.0f});
}

void NotifyTriggerEnter(GameObject& receiver, Collider2D& other) {
    std::vector<Behaviour*> behaviours;  // a callback may add components
    for (const auto& c : receiver.components()) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(b);
    }
    for (Behaviour* b : behaviours) {
        // Checked before each call, since the previous callback may have deactivated or destroyed
        // the receiver.
        if (!IsLive(receiver)) return;
        if (b->isActiveAndEnabled()) b->OnTriggerEnter2D(other);
    }
}

}  // namespace

struct PhysicsWorld2D::Impl : b2ContactListener {
    // One collider can own several fixtures, one per shape, or none when CreateFixture rejects its
    // shapes.
    struct Fixtures {
        Collider2D* collider;
        std::vector<b2Fixture*> fixtures;
    };
    // One Box2D body per object with a Rigidbody2D or a collider.
    struct Body {
        GameObject* owner = nullptr;
        b2Body* body = nullptr;
        Rigidbody2D* rigidbody = nullptr;  // nullptr: a static body the world keeps for colliders
        std::vector<Fixtures> colliders;
        Vec2 syncedPosition;  // the transform as the physics last left it
        float syncedRotation = 0.0f;
        Vec2 stepStart;       // the body's position as the current step began
        std::uint64_t serial = 0;  // creation order
        bool listed = false;       // in `live`
    };
    using Pair = std::pair<const Collider2D*, const Collider2D*>;

    b2World world{b2Vec2(0.0f, -9.81f)};
    // Held by pointer so that a Body's address stays the same while the vector grows; live,
    // leaving and byOwner all keep raw pointers to it.
    std::vector<std::unique_ptr<Body>> bodies;  // in creation order
    // The bodies whose owners were live when last looked at, in creation order: the steps and
    // point queries pass over these alone, not over every level's pieces. A body joins when its
    // owner becomes live (RefreshEnabled) and leaves at the next step that finds it not live.
    std::vector<Body*> live;
    std::vector<Body*> leaving;  // left `live` in this step's PushTransforms
    std::uint64_t nextSerial = 0;
    std::unordered_map<const GameObject*, Body*> byOwner;
    std::map<Pair, int> triggerTouches;                    // touching fixture pairs per collider pair
    std::vector<std::pair<Collider2D*, Collider2D*>> enters;  // (trigger, other), in order of beginning

    Impl() {
        world.SetContactListener(this);
        // Bodies at rest stay awake, so Box2D goes on updating their contacts each step.
        world.SetAllowSleeping(false);
    }

    static Pair Key(const Collider2D* a, const Collider2D* b) {
        // Box2D may report two fixtures in either order; sorting the pointers gives both orders
        // one key. std::less orders unrelated pointers reliably, which a plain < does not promise.
        return std::less<const Collider2D*>()(a, b) ? Pair{a, b} : Pair{b, a};
    }

    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        if (!a->IsSensor() && !b->IsSensor()) return;
        // Counts fixture pairs, so that colliders made of several shapes report one enter. A
        // trigger touching two shapes of one collider counts 1 and queues the enter, then counts 2
        // and returns here.
        if (++triggerTouches[Key(ColliderOf(a), ColliderOf(b))] != 1) return;
        // When both are triggers, A's collider takes the trigger's place; DispatchEnters tells
        // both objects either way.
        if (a->IsSensor()) {
            enters.emplace_back(ColliderOf(a), ColliderOf(b));
        } else {
            enters.emplace_back(ColliderOf(b), ColliderOf(a));
        }
    }

    void EndContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        if (!a->IsSensor() && !b->IsSensor()) return;
        auto it = triggerTouches.find(Key(ColliderOf(a), ColliderOf(b)));
        // Erased at zero, so the next touch counts as a new enter. Box2D also ends touching
        // contacts here when a fixture is destroyed or its body disabled, which clears the counts
        // of a removed collider.
        if (it != triggerTouches.end() && --it->second <= 0) triggerTouches.erase(it);
    }

    Body* Find(const GameObject& owner) const {
        auto it = byOwner.find(&owner);
        return it == byOwner.end() ? nullptr : it->second;
    }

    Body& BodyFor(GameObject& owner) {
        if (Body* found = Find(owner)) return *found;
        auto entry = std::make_unique<Body>();
        entry->owner = &owner;
        b2BodyDef def;
        // Starts as static; AddRigidbody then applies the real type through ApplySettings.
        def.type = b2_staticBody;
        def.position = ToB2(owner.transform().position().xy());
        def.angle = owner.transform().rotationZ() * kDegToRad;
        def.enabled = IsLive(owner);
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(entry.get());
        entry->body = world.CreateBody(&def);
        entry->serial = nextSerial++;
        // Without this the first PushTransforms would take the starting pose for a move by game
        // code.
        MarkSynced(*entry);
        Body& ref = *entry;
        byOwner[&owner] = &ref;
        bodies.push_back(std::move(entry));
        if (def.enabled) List(ref);
        return ref;
    }

    void List(Body& entry) {
        if (entry.listed) return;
        entry.listed = true;
        // Keeps live sorted by creation, whatever the order of activation: with serials 0, 2 and 5
        // listed, 3 goes in before 5.
        auto at = std::lower_bound(live.begin(), live.end(), entry.serial,
                                   [](const Body* b, std::uint64_t serial) { return b->serial < serial; });
        live.insert(at, &entry);
    }

    void DropIfUnused(Body& entry) {
        // The body stays while a rigidbody or at least one collider still uses it.
        if (entry.rigidbody || !entry.colliders.empty()) return;
        world.DestroyBody(entry.body);
        byOwner.erase(entry.owner);
        std::erase(live, &entry);
        std::erase(leaving, &entry);
        // Must come last: this frees the entry, so the raw pointers to it have to be gone by now
        // and callers must not use it afterwards.
        bodies.erase(std::find_if(bodies.begin(), bodies.end(), [&](const auto& p) { return p.get() == &entry; }));
    }

    static void MarkSynced(Body& entry) {
        // Reads the transform back instead of taking the values just written, because
        // PushTransforms compares exactly and a rounded angle would look like a move.
        entry.syncedPosition = entry.owner->transform().position().xy();
        entry.syncedRotation = entry.owner->transform().rotationZ();
    }

    std::vector<b2Fixture*> CreateFixtures(b2Body& body, Collider2D& collider) {
        std::vector<b2Fixture*> fixtures;
        for (const Collider2D::Shape& shape : collider.Shapes()) {
            if (b2Fixture* f = CreateFixture(body, collider, shape)) fixtures.push_back(f);
        }
        return fixtures;
    }

    static b2Fixture* CreateFixture(b2Body& body, Collider2D& collider, const Collider2D::Shape& shape) {
        std::vector<b2Vec2> points;
        for (Vec2 p : shape.points) points.push_back(ToB2(p));
        const int count = static_cast<int>(points.size());
        b2FixtureDef def;
        def.friction = collider.friction();
        def.isSensor = collider.isTrigger();
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
        b2ChainShape chain;
        b2PolygonShape polygon;
        if (shape.loop) {
            // Too few points give no fixture; the caller leaves out the null.
            if (count < 3) return nullptr;
            chain.CreateLoop(points.data(), count);
            def.shape = &chain;
        } else {
            if (count < 3 || count > b2_maxPolygonVertices) return nullptr;
            polygon.Set(points.data(), count);
            def.shape = &polygon;
            def.density = kPolygonDensity;
        }
        // Box2D clones the shape, so the local chain or polygon may go out of scope.
        return body.CreateFixture(&def);
    }

    static void DestroyFixtures(b2Body& body, Fixtures& f) {
        for (b2Fixture* fixture : f.fixtures) body.DestroyFixture(fixture);
        f.fixtures.clear();
    }

    static Fixtures* FixturesOf(Body& entry, const Collider2D& collider) {
        for (Fixtures& f : entry.colliders) {
            if (f.collider == &collider) return &f;
        }
        return nullptr;
    }

    void ApplySettings(Body& entry) {
        b2Body& body = *entry.body;
        if (!entry.rigidbody) {
            // After its rigidbody is removed, a body that still has colliders lives on as a static
            // one.
            body.SetType(b2_staticBody);
            return;
        }
        const Rigidbody2D& rb = *entry.rigidbody;
        // A real change of type makes Box2D drop the body's contacts, so triggers that still
        // overlap report again; setting the same type changes nothing.
        body.SetType(ToB2(rb.bodyType()));
        body.SetGravityScale(rb.gravityScale());
        body.SetFixedRotation(rb.fixedRotation());
        body.SetBullet(rb.bullet());
        body.SetLinearDamping(0.0f);
    }

    // Step 1: activation and transforms moved by game code.
    void PushTransforms() {
        // Bodies that are no longer live are disabled and moved to leaving, where PullTransforms
        // clears their drawing lag. The loop below then handles live owners alone.
        std::erase_if(live, [this](Body* entry) {
            if (IsLive(*entry->owner)) return false;
            if (entry->body->IsEnabled()) entry->body->SetEnabled(false);
            entry->listed = false;
            leaving.push_back(entry);
            return true;
        });
        for (Body* entry : live) {
            if (!entry->body->IsEnabled()) entry->body->SetEnabled(true);
            const Transform& t = entry->owner->transform();
            const Vec2 p = t.position().xy();
            const float r = t.rotationZ();
            // Pushes just the poses that changed since the last sync; other bodies keep Box2D's
            // own position and angle.
            if (p != entry->syncedPosition || r != entry->syncedRotation) {
                entry->body->SetTransform(ToB2(p), r * kDegToRad);
                entry->body->SetAwake(true);
                entry->syncedPosition = p;
                entry->syncedRotation = r;
            }
            // Taken after the push, so a teleport is not drawn as movement: moved from x 0 to 10
            // and then stepped to 10.1, the body starts at 10.
            if (entry->rigidbody) entry->stepStart = FromB2(entry->body->GetPosition());
        }
    }

    // Step 3: moving bodies back to their transforms, with the way back to where the step
    // began for drawing (Transform::drawnPosition), then the resting snap. A body that is not
    // live or is static has no way back.
    void PullTransforms() {
        for (Body* entry : leaving) {
            if (entry->rigidbody) entry->owner->transform().stepLag({});
        }
        leaving.clear();
        for (Body* entry : live) {
            b2Body& body = *entry->body;
            if (!body.IsEnabled() || body.GetType() == b2_staticBody) {
                if (entry->rigidbody) entry->owner->transform().stepLag({});
                continue;
            }
            Transform& t = entry->owner->transform();
            const Vec2 now = FromB2(body.GetPosition());
            t.position(Vec3(now, t.position().z));
            // Points backwards: a step from x 1.0 to 1.2 gives a lag of -0.2.
            t.stepLag(entry->stepStart - now);
            // With fixed rotation the transform's angle stays as game code set it.
            if (!body.IsFixedRotation()) t.rotationZ(body.GetAngle() / kDegToRad);
            // Follows the writes above, so that the next PushTransforms does not mistake them for
            // moves by game code.
            MarkSynced(*entry);
            if (body.GetType() == b2_dynamicBody) SnapResting(body);
        }
    }

    // Step 4.
    void DispatchEnters() {
        std::vector<std::pair<Collider2D*, Collider2D*>> batch;
        // Leaves enters empty for the next step and gives the loop a list of its own.
        batch.swap(enters);
        for (const auto& [trigger, other] : batch) {
            GameObject& a = trigger->gameObject();
            GameObject& b = other->gameObject();
            // Checked for each pair, because callbacks for an earlier pair may have deactivated or
            // destroyed either object.
            if (!IsLive(a) || !IsLive(b)) continue;
            NotifyTriggerEnter(a, *other);
            NotifyTriggerEnter(b, *trigger);
        }
    }
};

PhysicsWorld2D::PhysicsWorld2D(Scene& /*scene*/) : impl_(std::make_unique<Impl>()) {}

// Defined here, where Impl is complete, as the owning pointer needs in order to delete it.
PhysicsWorld2D::~PhysicsWorld2D() = default;

void PhysicsWorld2D::FixedStep(float seconds) {
    impl_->PushTransforms();
    impl_->world.Step(seconds, kVelocityIterations, kPositionIterations);
    impl_->PullTransforms();
    impl_->DispatchEnters();
}

Vec2 PhysicsWorld2D::gravity() const { return FromB2(impl_->world.GetGravity()); }

void PhysicsWorld2D::gravity(Vec2 unitsPerSecondSquared) { impl_->world.SetGravity(ToB2(unitsPerSecondSquared)); }

Collider2D* PhysicsWorld2D::OverlapPoint(Vec2 world) const {
    Collider2D* best = nullptr;
    // Ranks run from 0 to 3: dynamic solid, dynamic trigger, other solid, other trigger. Starting
    // at 4 lets the first hit win, and the strict comparison below leaves a tie to the body
    // created first.
    int bestRank = 4;
    for (const Impl::Body* entry : impl_->live) {
        // live may still hold objects deactivated or destroyed since the last step.
        if (!IsLive(*entry->owner)) continue;
        const bool dynamic = entry->body->GetType() == b2_dynamicBody;
        const Vec2 local = ToObjectFrame(*entry->owner, world);
        for (const Impl::Fixtures& f : entry->colliders) {
            const int rank = (dynamic ? 0 : 2) + (f.collider->isTrigger() ? 1 : 0);
            if (rank < bestRank && f.collider->ContainsLocalPoint(local)) {
                best = f.collider;
                bestRank = rank;
            }
        }
    }
    return best;
}

void PhysicsWorld2D::AddRigidbody(Rigidbody2D& rb) {
    Impl::Body& entry = impl_->BodyFor(rb.gameObject());
    entry.rigidbody = &rb;
    impl_->ApplySettings(entry);
    // Must follow ApplySettings: a new body is static, and Box2D ignores a velocity set on a
    // static body.
    entry.body->SetLinearVelocity(ToB2(rb.velocity_));
}

void PhysicsWorld2D::RemoveRigidbody(Rigidbody2D& rb) {
    Impl::Body* entry = impl_->Find(rb.gameObject());
    if (!entry || entry->rigidbody != &rb) return;
    // Cleared first, so that ApplySettings makes the body static and DropIfUnused sees whether
    // colliders remain.
    entry->rigidbody = nullptr;
    impl_->ApplySettings(*entry);
    impl_->DropIfUnused(*entry);
}

void PhysicsWorld2D::ApplySettings(Rigidbody2D& rb) {
    Impl::Body* entry = impl_->Find(rb.gameObject());
    if (entry && entry->rigidbody == &rb) impl_->ApplySettings(*entry);
}

Vec2 PhysicsWorld2D::Velocity(const Rigidbody2D& rb) const {
    const Impl::Body* entry = impl_->Find(rb.gameObject());
    return entry ? FromB2(entry->body->GetLinearVelocity()) : Vec2{};
}

void PhysicsWorld2D::Velocity(Rigidbody2D& rb, Vec2 v) {
    if (Impl::Body* entry = impl_->Find(rb.gameObject())) entry->body->SetLinearVelocity(ToB2(v));
}

Vec2 PhysicsWorld2D::Position(const Rigidbody2D& rb) const {
    const Impl::Body* entry = impl_->Find(rb.gameObject());
    return entry ? FromB2(entry->body->GetPosition()) : rb.transform().position().xy();
}

void PhysicsWorld2D::Position(Rigidbody2D& rb, Vec2 world) {
    Impl::Body* entry = impl_->Find(rb.gameObject());
    if (!entry) return;
    // Body and transform move together and are marked as synced, so the new position holds at once
    // and is not pushed again at the next step. The body keeps its angle.
    entry->body->SetTransform(ToB2(world), entry->body->GetAngle());
    entry->body->SetAwake(true);
    Transform& t = rb.transform();
    t.position(Vec3(world, t.position().z));
    Impl::MarkSynced(*entry);
}

void PhysicsWorld2D::AddCollider(Collider2D& collider) {
    Impl::Body& entry = impl_->BodyFor(collider.gameObject());
    entry.colliders.push_back({&collider, impl_->CreateFixtures(*entry.body, collider)});
}

// Collider2D's destructor calls this when the derived part is already gone, so use the collider's
// address and its object here, but none of its virtual methods.
void PhysicsWorld2D::RemoveCollider(Collider2D& collider) {
    Impl::Body* entry = impl_->Find(collider.gameObject());
    if (!entry) return;
    auto& list = entry->colliders;
    auto it = std::find_if(list.begin(), list.end(), [&](const Impl::Fixtures& f) { return f.collider == &collider; });
    if (it == list.end()) return;
    Impl::DestroyFixtures(*entry->body, *it);
    list.erase(it);
    impl_->DropIfUnused(*entry);
}

void PhysicsWorld2D::RebuildCollider(Collider2D& collider) {
    Impl::Body* entry = impl_->Find(collider.gameObject());
    Impl::Fixtures* f = entry ? Impl::FixturesOf(*entry, collider) : nullptr;
    if (!f) return;
    // Destroying the old fixtures ends their contacts and resets the touch counts, which is why a
    // trigger that still overlaps reports again after the next step.
    Impl::DestroyFixtures(*entry->body, *f);
    f->fixtures = impl_->CreateFixtures(*entry->body, collider);
}

bool PhysicsWorld2D::ColliderOverlapsPoint(const Collider2D& collider, Vec2 world) const {
    const GameObject& owner = collider.gameObject();
    // Uses the transform, not the body, so a move by game code counts before the next step.
    return IsLive(owner) && collider.ContainsLocalPoint(ToObjectFrame(owner, world));
}

void PhysicsWorld2D::RefreshEnabled(GameObject& object) {
    Impl::Body* entry = impl_->Find(object);
    if (!entry) return;
    const bool live = IsLive(object);
    // Takes effect at once. A deactivated body stays in live until the next PushTransforms, which
    // passes it to leaving so that its lag is cleared.
    if (entry->body->IsEnabled() != live) entry->body->SetEnabled(live);
    if (live) impl_->List(*entry);
}
