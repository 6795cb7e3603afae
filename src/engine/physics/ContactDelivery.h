// Internal to the collision world: contact changes held through weak references, so
// that hooks may destroy anything while the rest are delivered.
#pragma once

#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/ContactTracker.h"
#include "engine/scene/Ptr.h"

namespace Engine
{
    class Collider;
    class PhysicsWorld;
    class Rigidbody;

    struct ContactSide
    {
        Ptr<Engine::Collider> Collider;
        Ptr<Engine::Rigidbody> Rigidbody;
    };

    struct ContactEvent
    {
        bool Enter = false;
        ContactKind Kind = ContactKind::Trigger;
        ContactSide A;
        ContactSide B;
        std::vector<ContactPoint> Contacts;  // collision enters only, as seen from A
    };

    // Hands each event to the enabled components of both colliders' objects, and of the
    // objects of their bodies where those differ. Before every hook it checks that the
    // receiving component and both colliders are still alive and registered with `world`.
    void DeliverContacts(const std::vector<ContactEvent>& events, const PhysicsWorld& world);
}
