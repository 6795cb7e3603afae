// Internal to the collision world: the Bullet collision world and what PhysicsWorld
// asks of it (copying poses in, finding touching pairs, ray queries).
#pragma once

#include <optional>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <glm/glm.hpp>

#include "engine/physics/ColliderShape.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TriggerOverlapAlgorithm.h"

namespace Engine
{
    struct PhysicsBody;

    class BulletScene
    {
    public:
        BulletScene();
        ~BulletScene();
        BulletScene(const BulletScene&) = delete;
        BulletScene& operator=(const BulletScene&) = delete;

        // Copies the collider's pose, shape and role into its object; adds the object to
        // the world when it is not in yet (and its pose is valid).
        void Sync(PhysicsBody& body);
        void Remove(PhysicsBody& body);

        // Runs the broadphase and narrowphase; fills the pairs that overlap now, sorted by key.
        void FindTouching(std::vector<TouchingPair>& out);
        // The contact points of a pair just found, as seen from its A side.
        static void ReadContacts(const TouchingPair& pair, std::vector<ContactPoint>& out);

        [[nodiscard]] std::optional<RaycastHit> RayClosest(const glm::vec3& from, const glm::vec3& direction,
                                                           float maxDistance, TriggerQuery triggers) const;
        [[nodiscard]] std::vector<RaycastHit> RayAll(const glm::vec3& from, const glm::vec3& direction,
                                                     float maxDistance, TriggerQuery triggers) const;

    private:
        struct PairFilter : btOverlapFilterCallback
        {
            bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
        };

        void Add(PhysicsBody& body);
        // Nothing the body's last sync read has changed since: its object's pose and its
        // parents', the collider's fields and which Rigidbody it belongs to.
        [[nodiscard]] static bool Unchanged(const PhysicsBody& body);
        static void Remember(PhysicsBody& body, const glm::vec3& lossyScale, const ColliderShape& localShape);
        // The ray's length: maxDistance, cut to what can reach the world's bounds.
        [[nodiscard]] float RayLength(const glm::vec3& from, float maxDistance) const;

        // Declared in construction order; the world goes first on destruction.
        btDefaultCollisionConfiguration _configuration;
        btSphereBoxCollisionAlgorithm::CreateFunc _sphereBox;
        btSphereBoxCollisionAlgorithm::CreateFunc _boxSphere;
        // Shape pairs that would go to the general convex algorithm (capsules).
        TriggerOverlapAlgorithm::CreateFunc _triggerPairs[5];
        btCollisionDispatcher _dispatcher;
        btDbvtBroadphase _broadphase;
        PairFilter _filter;
        btCollisionWorld _world;
    };
}
