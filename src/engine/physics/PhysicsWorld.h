// The collision world: the colliders of active objects, the trigger and collision
// contacts found after each fixed step, and ray queries.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/RaycastHit.h"

namespace Engine
{
    class Collider;

    class PhysicsWorld
    {
    public:
        PhysicsWorld();
        // Colliders still registered are let go (they report nothing more until enabled again).
        ~PhysicsWorld();
        PhysicsWorld(const PhysicsWorld&) = delete;
        PhysicsWorld& operator=(const PhysicsWorld&) = delete;

        // The world colliders join when they are enabled: the one made current, else a
        // process-wide default. A collider stays with the world it joined.
        [[nodiscard]] static PhysicsWorld& Current();
        // nullptr goes back to the default world.
        // @warning A world resets this when destroyed while current; keep it alive meanwhile.
        static void SetCurrent(PhysicsWorld* world);

        // Run after each fixed step: copies the transforms in, finds the pairs touching now
        // and delivers, to the enabled components of both colliders' objects (and of their
        // bodies' objects where those differ), OnTriggerExit and
        // OnCollisionExit for the pairs that parted, then OnTriggerEnter and OnCollisionEnter
        // for the new ones. Hooks may destroy or create anything.
        // @warning Not re-entrant: a Step from inside a contact hook is refused (logged).
        void Step();

        // Copies the pose, shape and flags of every collider into the world (and looks up
        // AttachedRigidbody again where needed). Step and the ray queries do it themselves.
        void SyncTransforms();

        // The nearest collider along the ray within maxDistance, as the colliders stand now
        // (the query syncs first, which costs a pass over every collider). A zero direction
        // or a distance that is not positive finds nothing.
        [[nodiscard]] std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                        float maxDistance = std::numeric_limits<float>::infinity(),
                                                        TriggerQuery triggers = TriggerQuery::Hit);
        // Every collider along the ray, nearest first.
        [[nodiscard]] std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                         float maxDistance = std::numeric_limits<float>::infinity(),
                                                         TriggerQuery triggers = TriggerQuery::Hit);

        [[nodiscard]] std::size_t ColliderCount() const;
        // Pairs touching as of the last Step.
        [[nodiscard]] std::size_t ContactCount() const;

    private:
        friend class Collider;
        void Register(Collider& collider);
        void Unregister(Collider& collider);

        struct Impl;
        std::unique_ptr<Impl> _impl;
    };
}
