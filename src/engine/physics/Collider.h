// Base of the collider components: a shape on a scene object that the collision world
// tracks while the component is enabled and its object active in the hierarchy.
#pragma once

#include <glm/glm.hpp>

#include "engine/physics/ColliderShape.h"
#include "engine/scene/Component.h"

namespace Engine
{
    class PhysicsWorld;
    class Rigidbody;
    struct PhysicsBody;

    class Collider : public Component
    {
    public:
        ~Collider() override;

        // A trigger reports enter and exit and never blocks; a solid collider reports
        // collisions (see Rigidbody) and triggers it overlaps.
        bool IsTrigger = false;
        // Centre of the shape in the object's local space.
        glm::vec3 Center{0.0f};
        // Colliders with the same non-zero group never meet, so the collision world does not
        // test them: for a set of colliders whose contacts with each other mean nothing.
        int IgnoreGroup = 0;

        // The shape at the given lossy scale of the object.
        [[nodiscard]] virtual ColliderShape WorldShape(const glm::vec3& lossyScale) const = 0;

        // The nearest enabled Rigidbody on this object or its parents, as of the last sync
        // (Step, ray query or SyncTransforms); nullptr for a static collider or while not registered.
        [[nodiscard]] Rigidbody* AttachedRigidbody() const;
        // The world this collider is registered with; nullptr while disabled or inactive.
        [[nodiscard]] PhysicsWorld* World() const { return _world; }

        void OnEnable() override;
        void OnDisable() override;
        void Destroyed() override;

    private:
        friend class PhysicsWorld;
        PhysicsWorld* _world = nullptr;
        PhysicsBody* _body = nullptr;
    };
}
