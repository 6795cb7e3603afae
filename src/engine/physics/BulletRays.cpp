// Ray queries on the Bullet world, using the GJK ray cast (the default one reports
// false hits on rotated boxes now and then).
#include <algorithm>
#include <cstdint>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/BulletScene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"

namespace Engine
{
    namespace
    {
        // Answers closest-hit and all-hits ray queries against the Bullet world. Both cut the ray
        // to a finite length, run it with a callback that adds trigger filtering, and turn the
        // objects hit back into colliders through their body records. Bullet reports a hit as a
        // fraction of the segment, so the length that built the end point must also scale the
        // fraction back. Direction is used as given: distances are world units only when it has
        // unit length.
        btVector3 ToBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
        glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

        // Base is one of Bullet's ray callbacks; deriving through a template gives both queries
        // the same trigger rule.
        template <typename Base>
        struct FilteredRay : Base
        {
            FilteredRay(const btVector3& from, const btVector3& to, TriggerQuery triggers) : Base(from, to), Triggers(triggers)
            {
                // Must be set before rayTest, which reads the flags from the callback.
                this->m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            }

            bool needsCollision(btBroadphaseProxy* proxy) const override
            {
                if (!Base::needsCollision(proxy))
                    return false;
                const auto& body = BodyOf(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
                return Triggers == TriggerQuery::Hit || !body.Role.Trigger;
            }

            TriggerQuery Triggers;
        };

        RaycastHit MakeHit(const btCollisionObject& object, const btVector3& point, const btVector3& normal, float distance)
        {
            glm::vec3 n = ToGlm(normal);
            const float length = glm::length(n);
            // A zero normal is passed on unchanged, since dividing by its length would give NaN.
            if (length > 0.0f)
                n /= length;
            return {PtrOf(BodyOf(object).Owner), ToGlm(point), n, distance};
        }
    }

    float BulletScene::RayLength(const glm::vec3& from, float maxDistance) const
    {
        // Nothing lies beyond the world's bounds: an endless ray stops at their far corner.
        btVector3 low;
        btVector3 high;
        _broadphase.getBroadphaseAabb(low, high);
        const glm::vec3 far = glm::max(glm::abs(ToGlm(low) - from), glm::abs(ToGlm(high) - from));
        // Bounds from -10 to 10 on each axis and a start at the origin give about 17.3 + 1 = 18.3,
        // even for an infinite maxDistance. The extra 1 puts the end point past the corner instead
        // of on it.
        return std::min(maxDistance, glm::length(far) + 1.0f);
    }

    std::optional<RaycastHit> BulletScene::RayClosest(const glm::vec3& from, const glm::vec3& direction, float maxDistance,
                                                      TriggerQuery triggers) const
    {
        const float length = RayLength(from, maxDistance);
        const btVector3 a = ToBullet(from);
        const btVector3 b = ToBullet(from + direction * length);
        FilteredRay<btCollisionWorld::ClosestRayResultCallback> ray(a, b, triggers);
        _world.rayTest(a, b, ray);
        if (!ray.hasHit())
            return std::nullopt;
        // A fraction of 0.25 on a ray cut to 20 is a distance of 5.
        return MakeHit(*ray.m_collisionObject, ray.m_hitPointWorld, ray.m_hitNormalWorld, ray.m_closestHitFraction * length);
    }

    std::vector<RaycastHit> BulletScene::RayAll(const glm::vec3& from, const glm::vec3& direction, float maxDistance,
                                                TriggerQuery triggers) const
    {
        const float length = RayLength(from, maxDistance);
        const btVector3 a = ToBullet(from);
        const btVector3 b = ToBullet(from + direction * length);
        FilteredRay<btCollisionWorld::AllHitsRayResultCallback> ray(a, b, triggers);
        _world.rayTest(a, b, ray);
        // Holds the sort keys beside each hit until the order is settled; the caller gets only the
        // hits.
        struct Found
        {
            float Fraction;
            std::uint32_t Id;
            RaycastHit Hit;
        };
        std::vector<Found> found;
        for (int i = 0; i < ray.m_collisionObjects.size(); ++i)
        {
            const btCollisionObject& object = *ray.m_collisionObjects[i];
            const float fraction = ray.m_hitFractions[i];
            found.push_back({fraction, BodyOf(object).Id,
                             MakeHit(object, ray.m_hitPointWorld[i], ray.m_hitNormalWorld[i], fraction * length)});
        }
        // Equal distances keep registration order, so that results are reproducible.
        std::sort(found.begin(), found.end(),
                  [](const Found& x, const Found& y) { return x.Fraction != y.Fraction ? x.Fraction < y.Fraction : x.Id < y.Id; });
        std::vector<RaycastHit> hits;
        hits.reserve(found.size());
        for (Found& f : found)
            hits.push_back(std::move(f.Hit));
        return hits;
    }
}
