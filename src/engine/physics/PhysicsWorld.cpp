// The collision world: registration, the current world, and the step that turns
// touching pairs into enter and exit hooks.
#include "engine/physics/PhysicsWorld.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/BulletScene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactDelivery.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsBody.h"

namespace Engine
{
    // Owns the Bullet scene, the contact tracker and one PhysicsBody per registered collider, and
    // runs the cycle that links them. Step syncs poses, gathers touching pairs, diffs them in the
    // tracker, turns the differences into events and only then runs hooks. Ray queries sync too
    // but leave the tracker alone. Collider and body point at each other, so registering and
    // unregistering must set and clear both ends together.
    struct PhysicsWorld::Impl
    {
        BulletScene Bullet;
        ContactTracker Tracker;
        std::vector<std::unique_ptr<PhysicsBody>> Bodies;
        std::uint32_t LastId = 0;
        bool Stepping = false;
        // Kept between steps to spare allocations.
        std::vector<TouchingPair> Now, Parted, Met;
        std::vector<ContactEvent> Events;
    };

    namespace
    {
        PhysicsWorld* current = nullptr;

        ContactSide SideOf(const PhysicsBody& body) { return {PtrOf(body.Owner), body.Rigidbody}; }

        ContactEvent EventOf(const TouchingPair& pair, bool enter)
        {
            ContactEvent event;
            event.Enter = enter;
            event.Kind = pair.Kind;
            event.A = SideOf(*pair.A);
            event.B = SideOf(*pair.B);
            // Contact points are copied out now because the manifold lasts only until the next
            // narrowphase. Exits come from the kept set, whose manifolds are null.
            if (enter && pair.Kind == ContactKind::Collision)
                BulletScene::ReadContacts(pair, event.Contacts);
            return event;
        }

        bool UsableRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance)
        {
            const float length = glm::length(direction);
            // The length check keeps normalize from dividing by zero or nearly so. An infinite
            // maxDistance passes, while NaN fails the comparison and is rejected.
            return std::isfinite(length) && length > 1e-6f && maxDistance > 0.0f && std::isfinite(origin.x) &&
                   std::isfinite(origin.y) && std::isfinite(origin.z);
        }
    }

    PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}

    PhysicsWorld::~PhysicsWorld()
    {
        if (current == this)
            current = nullptr;
        // Colliders may outlive the world, so their back pointers are cleared; a later Unregister
        // then finds no world and returns.
        for (const auto& body : _impl->Bodies)
        {
            _impl->Bullet.Remove(*body);
            body->Owner->_world = nullptr;
            body->Owner->_body = nullptr;
        }
    }

    PhysicsWorld& PhysicsWorld::Current()
    {
        static PhysicsWorld fallback;
        return current ? *current : fallback;
    }

    void PhysicsWorld::SetCurrent(PhysicsWorld* world) { current = world; }

    void PhysicsWorld::Register(Collider& collider)
    {
        if (collider._world)
            return;
        // Ids start at 1 and grow with each registration, so a body created later has the higher
        // id.
        auto body = std::make_unique<PhysicsBody>(collider, ++_impl->LastId);
        body->Index = _impl->Bodies.size();
        collider._world = this;
        collider._body = body.get();
        // Synced at once, so that rays see it before the next step.
        _impl->Bullet.Sync(*body);
        _impl->Bodies.push_back(std::move(body));
    }

    void PhysicsWorld::Unregister(Collider& collider)
    {
        PhysicsBody* body = collider._body;
        if (collider._world != this || !body)
            return;
        // Engine semantics: a collider that goes away (disabled, deactivated, destroyed)
        // leaves its pairs silently; the other side gets no exit.
        _impl->Tracker.Forget(*body);
        _impl->Bullet.Remove(*body);
        collider._world = nullptr;
        collider._body = nullptr;
        auto& bodies = _impl->Bodies;
        const std::size_t index = body->Index;
        // The last body fills the gap, so removal needs no search or shifting. Removing index 1 of
        // 4 moves the body at 3 into slot 1, updates its Index, and drops slot 3. Body order is
        // therefore not registration order.
        if (index + 1 != bodies.size())
        {
            std::swap(bodies[index], bodies.back());
            bodies[index]->Index = index;
        }
        // Destroys the PhysicsBody, so the tracker and Bullet must have let go of it above.
        bodies.pop_back();
    }

    void PhysicsWorld::SyncTransforms()
    {
        for (const auto& body : _impl->Bodies)
            _impl->Bullet.Sync(*body);
    }

    void PhysicsWorld::Step()
    {
        Impl& impl = *_impl;
        if (impl.Stepping)
        {
            Log::Error("PhysicsWorld::Step: called from inside a contact hook; ignored");
            return;
        }
        // Clears the flag on every way out of Step, including an exception from a hook; otherwise
        // later steps would all be refused.
        struct SteppingFlag
        {
            bool& Flag;
            explicit SteppingFlag(bool& flag) : Flag(flag) { Flag = true; }
            ~SteppingFlag() { Flag = false; }
        } stepping(impl.Stepping);
        SyncTransforms();
        impl.Bullet.FindTouching(impl.Now);
        impl.Tracker.Update(impl.Now, impl.Parted, impl.Met);

        // Exits first, so that a collider moving from one trigger into another is out
        // before it is in. Everything is snapshot before the first hook runs.
        impl.Events.clear();
        // Events hold Ptr references in place of the raw body pointers in the pairs, which dangle
        // as soon as a hook unregisters a collider.
        for (const TouchingPair& pair : impl.Parted)
            impl.Events.push_back(EventOf(pair, false));
        for (const TouchingPair& pair : impl.Met)
            impl.Events.push_back(EventOf(pair, true));
        // Hooks cannot reach the event list: a Step from inside one is refused.
        DeliverContacts(impl.Events, *this);
    }

    std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                    TriggerQuery triggers)
    {
        if (_impl->Bodies.empty() || !UsableRay(origin, direction, maxDistance))
            return std::nullopt;
        SyncTransforms();
        // Normalizing makes maxDistance a world distance whatever the direction's length: (0, 0,
        // 5) is cast as (0, 0, 1).
        return _impl->Bullet.RayClosest(origin, glm::normalize(direction), maxDistance, triggers);
    }

    std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                     TriggerQuery triggers)
    {
        if (_impl->Bodies.empty() || !UsableRay(origin, direction, maxDistance))
            return {};
        SyncTransforms();
        return _impl->Bullet.RayAll(origin, glm::normalize(direction), maxDistance, triggers);
    }

    std::size_t PhysicsWorld::ColliderCount() const { return _impl->Bodies.size(); }
    std::size_t PhysicsWorld::ContactCount() const { return _impl->Tracker.Count(); }
}
