// Internal to the collision world: the Bullet object behind one registered collider,
// with what was last copied into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/ColliderShape.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Ptr.h"

namespace Engine
{
    class Collider;
    class Transform;

    // One transform of the chain from a collider's object up to its root, as last synced.
    struct PoseLink
    {
        const Transform* Link;
        glm::vec3 Position;
        glm::quat Rotation;
        glm::vec3 Scale;
    };

    // What decides which pairs a collider takes part in.
    struct BodyRole
    {
        bool Trigger = false;
        bool Moving = false;     // belongs to a Rigidbody
        bool Kinematic = false;  // that Rigidbody is kinematic
        int IgnoreGroup = 0;     // the collider's

        friend bool operator==(const BodyRole&, const BodyRole&) = default;
    };

    struct PhysicsBody
    {
        PhysicsBody(Collider& owner, std::uint32_t id) : Owner(&owner), Id(id) { Object.setUserPointer(this); }

        Collider* Owner;
        std::uint32_t Id;        // registration order; never reused within a world
        std::size_t Index = 0;   // in the world's body list
        btCollisionObject Object;
        std::unique_ptr<btConvexShape> Shape;
        bool InWorld = false;
        bool WarnedBadPose = false;
        int PairCount = 0;  // touching pairs it is part of

        ColliderShape LastShape;
        glm::vec3 LastPosition{0.0f};
        glm::quat LastRotation{1.0f, 0.0f, 0.0f, 0.0f};

        // Everything the last sync read: while all of it stands, a sync would change nothing.
        std::vector<PoseLink> Chain;  // empty: sync in full
        ColliderShape LastLocalShape;  // WorldShape at LastLossyScale, before clamping
        glm::vec3 LastLossyScale{1.0f};
        glm::vec3 LastCenter{0.0f};

        BodyRole Role;
        Ptr<Engine::Rigidbody> Rigidbody;
        std::uintptr_t ParentChain = 0;  // identity of the ancestor chain the body was found on
        std::uint64_t RigidbodyChanges = ~std::uint64_t(0);
    };

    [[nodiscard]] inline PhysicsBody& BodyOf(const btCollisionObject& object)
    {
        return *static_cast<PhysicsBody*>(object.getUserPointer());
    }

    // Pairs that can ever be reported. Triggers meet anything belonging to a body; solid
    // pairs need a non-kinematic body. Colliders of one body never meet each other, and
    // two colliders without a body are kept apart by the broadphase groups already; nor do
    // colliders of one ignore group.
    [[nodiscard]] inline bool Reportable(const PhysicsBody& a, const PhysicsBody& b)
    {
        if (!a.Role.Moving && !b.Role.Moving)
            return false;
        if (a.Role.IgnoreGroup != 0 && a.Role.IgnoreGroup == b.Role.IgnoreGroup)
            return false;
        if (a.Role.Moving && b.Role.Moving && a.Rigidbody.Raw() == b.Rigidbody.Raw())
            return false;
        if (a.Role.Trigger || b.Role.Trigger)
            return true;
        return (a.Role.Moving && !a.Role.Kinematic) || (b.Role.Moving && !b.Role.Kinematic);
    }
}
