// Internal to the collision world: a yes-or-no overlap test for pairs with a trigger.
// Triggers need no penetration depth, so the expensive depth search of the general
// convex algorithm is skipped; solid pairs keep Bullet's own algorithm.
#pragma once

#include <btBulletCollisionCommon.h>

namespace Engine
{
    class TriggerOverlapAlgorithm final : public btCollisionAlgorithm
    {
    public:
        TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                                const btCollisionObjectWrapper* body1);
        ~TriggerOverlapAlgorithm() override;

        // Adds one point at distance 0 to the manifold when the convex shapes overlap.
        void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                              const btDispatcherInfo& info, btManifoldResult* result) override;
        btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&, btManifoldResult*) override
        {
            return 1.0f;
        }
        void getAllContactManifolds(btManifoldArray& manifolds) override { manifolds.push_back(_manifold); }

        // Makes this algorithm for pairs with a trigger and defers to `solid` otherwise.
        struct CreateFunc final : btCollisionAlgorithmCreateFunc
        {
            explicit CreateFunc(btCollisionAlgorithmCreateFunc* solid = nullptr) : Solid(solid) {}
            btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                           const btCollisionObjectWrapper* body0,
                                                           const btCollisionObjectWrapper* body1) override;
            btCollisionAlgorithmCreateFunc* Solid;
        };

    private:
        btPersistentManifold* _manifold;
    };
}
