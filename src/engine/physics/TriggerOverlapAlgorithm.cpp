// Trigger overlap by GJK distance between the shapes' cores, compared with their margins.
#include "engine/physics/TriggerOverlapAlgorithm.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/physics/CoreOverlap.h"
#include "engine/physics/PhysicsBody.h"

namespace Engine
{
    TriggerOverlapAlgorithm::TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                                     const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1)
        : btCollisionAlgorithm(info),
          _manifold(m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject()))
    {
    }

    TriggerOverlapAlgorithm::~TriggerOverlapAlgorithm() { m_dispatcher->releaseManifold(_manifold); }

    void TriggerOverlapAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                                   const btDispatcherInfo&, btManifoldResult* result)
    {
        result->setPersistentManifold(_manifold);
        const auto* shape0 = static_cast<const btConvexShape*>(body0->getCollisionShape());
        const auto* shape1 = static_cast<const btConvexShape*>(body1->getCollisionShape());
        const btTransform& pose0 = body0->getWorldTransform();
        const btTransform& pose1 = body1->getWorldTransform();
        // Capsules and spheres are settled from their exact core distance; shapes it does not
        // know and close calls go to GJK.
        const CoreOverlap::Verdict verdict = CoreOverlap::Judge(*shape0, pose0, *shape1, pose1);
        bool apart = verdict == CoreOverlap::Verdict::Apart;
        if (verdict == CoreOverlap::Verdict::Unsure)
        {
            // Distance works on the cores (shapes less their margins); it fails when the cores
            // overlap, or when they only touch and GJK cannot tell: both count as touching.
            btGjkEpaSolver2::sResults found;
            apart = btGjkEpaSolver2::Distance(shape0, pose0, shape1, pose1, pose1.getOrigin() - pose0.getOrigin(), found) &&
                    found.distance > shape0->getMargin() + shape1->getMargin();
        }
        // The manifold was cleared for this step and only says that the pair touches: one
        // point at distance 0 goes in directly, without the result's point matching.
        if (!apart)
            _manifold->addManifoldPoint(btManifoldPoint(btVector3(0, 0, 0), btVector3(0, 0, 0), btVector3(0, 1, 0), 0.0f));
    }

    btCollisionAlgorithm* TriggerOverlapAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                                       const btCollisionObjectWrapper* body0,
                                                                                       const btCollisionObjectWrapper* body1)
    {
        const bool trigger = BodyOf(*body0->getCollisionObject()).Role.Trigger || BodyOf(*body1->getCollisionObject()).Role.Trigger;
        if (!trigger)
            return Solid->CreateCollisionAlgorithm(info, body0, body1);
        void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
        return new (memory) TriggerOverlapAlgorithm(info, body0, body1);
    }
}
