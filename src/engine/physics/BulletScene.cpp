// The Bullet side of the collision world: set-up, copying poses and shapes in, and the
// narrowphase pass that turns manifolds into touching pairs.
#include "engine/physics/BulletScene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/GameObject.h"

namespace Engine
{
    namespace
    {
        // Below this a shape is degenerate for the narrowphase; smaller sizes are raised to it.
        constexpr float MinSize = 1e-3f;
        // Colliders without a body go in the static group, which does not see itself.
        constexpr int StaticGroup = btBroadphaseProxy::StaticFilter;
        // All bits but the static one: AllFilter is -1 and StaticFilter is 2, which gives -3.
        constexpr int StaticMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
        constexpr int MovingGroup = btBroadphaseProxy::DefaultFilter;
        constexpr int MovingMask = btBroadphaseProxy::AllFilter;

        btVector3 ToBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }

        std::unique_ptr<btConvexShape> MakeShape(const ColliderShape& shape)
        {
            switch (shape.Type)
            {
            case ColliderShape::Kind::Sphere:
                return std::make_unique<btSphereShape>(shape.Radius);
            case ColliderShape::Kind::Capsule:
                // Bullet wants the full distance between the cap centres: HalfHeight 0.5 passes
                // 1.0, and with Radius 0.5 the whole capsule is 2 long.
                return std::make_unique<btCapsuleShape>(shape.Radius, 2.0f * shape.HalfHeight);
            case ColliderShape::Kind::Box:
                break;
            }
            auto box = std::make_unique<btBoxShape>(ToBullet(shape.HalfExtents));
            // The margin rounds the corners; keep it within small boxes.
            const float smallest = std::min(shape.HalfExtents.x, std::min(shape.HalfExtents.y, shape.HalfExtents.z));
            // The minimum can only lower Bullet's margin: a smallest half extent of 0.01 allows at
            // most 0.005, while a large box keeps its own value. The outer size stays the same,
            // because btBoxShape takes the margin out of its inner dimensions.
            box->setMargin(std::min(box->getMargin(), 0.5f * smallest));
            return box;
        }

        // Raises a flat box of half extent 0 to 0.001. HalfHeight may stay 0, as a capsule without
        // a straight part is still a valid sphere.
        void Clamp(ColliderShape& shape)
        {
            shape.HalfExtents = glm::max(shape.HalfExtents, glm::vec3(MinSize));
            shape.Radius = std::max(shape.Radius, MinSize);
            shape.HalfHeight = std::max(shape.HalfHeight, 0.0f);
        }

        bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
        bool Finite(const glm::quat& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }
        bool Finite(const ColliderShape& s) { return Finite(s.HalfExtents) && std::isfinite(s.Radius) && std::isfinite(s.HalfHeight); }

        // Folds the addresses of the transform and its ancestors, in order, into one number, so
        // that reparenting at any level shows up in a single comparison. Unsigned overflow just
        // wraps.
        std::uintptr_t ChainOf(const Transform& transform)
        {
            std::uintptr_t chain = 0;
            for (const Transform* t = &transform; t; t = t->Parent())
                chain = chain * 1000003u ^ reinterpret_cast<std::uintptr_t>(t);
            return chain;
        }

        // Walks from the object up to the root and takes the first match, so the nearest body
        // wins. A dead or disabled body is passed over and the search goes on to the parents; null
        // means the collider is static.
        Rigidbody* FindRigidbody(const Transform& transform)
        {
            for (const Transform* t = &transform; t; t = t->Parent())
                for (const auto& component : t->Owner().Components())
                    if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->IsAlive() && body->Enabled())
                        return body;
            return nullptr;
        }

        // Which body the collider belongs to; looked up again only when the ancestor chain
        // changed, a Rigidbody came or went somewhere, or the one found died.
        void RefreshRigidbody(PhysicsBody& body, const Transform& transform)
        {
            const std::uintptr_t chain = ChainOf(transform);
            const std::uint64_t changes = Rigidbody::ChangeCount();
            // A pointer that is set but not alive marks a lost body. One that was never set is a
            // valid answer of "none" and needs no new search.
            const bool lost = body.Rigidbody.Raw() && !body.Rigidbody.Alive();
            if (chain == body.ParentChain && changes == body.RigidbodyChanges && !lost)
                return;
            // The keys are stored even when no body is found, so a static collider does not repeat
            // the search on each sync.
            body.ParentChain = chain;
            body.RigidbodyChanges = changes;
            body.Rigidbody = PtrOf(FindRigidbody(transform));
        }

        bool Touching(const btPersistentManifold& manifold)
        {
            // Manifolds keep points at small positive distances: only contact counts.
            for (int i = 0; i < manifold.getNumContacts(); ++i)
                if (manifold.getContactPoint(i).getDistance() <= 0.0f)
                    return true;
            // Also reached by a manifold without points, such as one that was cleared and not
            // filled again.
            return false;
        }
    }

    bool BulletScene::PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const
    {
        // An installed filter callback replaces Bullet's own group and mask test, so that test has
        // to be made here.
        if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) ||
            !(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask))
            return false;
        const auto& a = BodyOf(*static_cast<const btCollisionObject*>(proxy0->m_clientObject));
        const auto& b = BodyOf(*static_cast<const btCollisionObject*>(proxy1->m_clientObject));
        return Reportable(a, b);
    }

    BulletScene::BulletScene()
        : _dispatcher(&_configuration), _world(&_dispatcher, &_broadphase, &_configuration)
    {
        // Bullet leaves the specialised sphere-box algorithm out by default; it is about
        // twice as fast as the general convex one.
        _boxSphere.m_swapped = true;
        _dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &_sphereBox);
        // The dispatcher looks algorithms up by the ordered pair of types, so box-first needs its
        // own entry, the one marked as swapped.
        _dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &_boxSphere);
        const int convexPairs[5][2] = {{CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE},
                                       {BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE},
                                       {CAPSULE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE},
                                       {SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE},
                                       {CAPSULE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE}};
        for (int i = 0; i < 5; ++i)
        {
            const auto [type0, type1] = convexPairs[i];
            // The wrapper keeps the algorithm Bullet would have used for this pair.
            _triggerPairs[i].Solid = _configuration.getCollisionAlgorithmCreateFunc(type0, type1);
            // The dispatcher stores only the pointer. _triggerPairs is declared before _dispatcher
            // and so outlives it.
            _dispatcher.registerCollisionCreateFunc(type0, type1, &_triggerPairs[i]);
        }
        _broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&_filter);
        // New pairs are searched for once, in computeOverlappingPairs, instead of each time an
        // object is added or moved.
        _broadphase.m_deferedcollide = true;
    }

    BulletScene::~BulletScene() = default;

    bool BulletScene::Unchanged(const PhysicsBody& body)
    {
        // A Rigidbody that came or went anywhere forces a full sync, since it may now be the
        // nearest one.
        if (!body.InWorld || body.Chain.empty() || body.RigidbodyChanges != Rigidbody::ChangeCount())
            return false;
        const Collider& collider = *body.Owner;
        const Rigidbody* rigidbody = body.Rigidbody.Raw();
        // The order matters: IsKinematic is read only once the body is known to be alive.
        if (rigidbody && (!body.Rigidbody.Alive() || rigidbody->IsKinematic != body.Role.Kinematic))
            return false;
        if (collider.IsTrigger != body.Role.Trigger || collider.IgnoreGroup != body.Role.IgnoreGroup ||
            collider.Center != body.LastCenter)
            return false;
        std::size_t i = 0;
        for (const Transform* t = &collider.GetTransform(); t; t = t->Parent(), ++i)
        {
            // There are more ancestors than remembered, so the old root was put under a parent.
            // The test also keeps the index below in range.
            if (i == body.Chain.size())
                return false;
            const PoseLink& link = body.Chain[i];
            if (link.Link != t || link.Position != t->LocalPosition || link.Rotation != t->LocalRotation || link.Scale != t->LocalScale)
                return false;
        }
        // The count catches a chain that became shorter: three links remembered and two walked
        // leave i at 2. The remembered lossy scale can be used here because each local scale has
        // just matched; WorldShape then reveals a change in the collider's own size fields.
        return i == body.Chain.size() && collider.WorldShape(body.LastLossyScale) == body.LastLocalShape;
    }

    void BulletScene::Remember(PhysicsBody& body, const glm::vec3& lossyScale, const ColliderShape& localShape)
    {
        const Collider& collider = *body.Owner;
        // clear() keeps the capacity, so a chain of the same depth needs no allocation.
        body.Chain.clear();
        for (const Transform* t = &collider.GetTransform(); t; t = t->Parent())
            body.Chain.push_back({t, t->LocalPosition, t->LocalRotation, t->LocalScale});
        // This is the shape before Clamp, because Unchanged compares it with a fresh WorldShape.
        // With the clamped one, a box of size 0 would compare 0 with 0.001 and be synced in full
        // every time.
        body.LastLocalShape = localShape;
        body.LastLossyScale = lossyScale;
        body.LastCenter = collider.Center;
    }

    void BulletScene::Sync(PhysicsBody& body)
    {
        if (Unchanged(body))
            return;
        const Collider& collider = *body.Owner;
        const Transform& transform = collider.GetTransform();
        // Kept only to compare addresses further down. It may point to a dead body, so it must not
        // be read through.
        const Rigidbody* previousBody = body.Rigidbody.Raw();
        RefreshRigidbody(body, transform);
        const Rigidbody* rigidbody = body.Rigidbody.Get();
        // Belonging to an enabled Rigidbody, kinematic or not, takes a collider out of the static
        // group.
        const BodyRole role{collider.IsTrigger, rigidbody != nullptr, rigidbody && rigidbody->IsKinematic, collider.IgnoreGroup};

        const glm::vec3 lossyScale = transform.LossyScale();
        ColliderShape shape = collider.WorldShape(lossyScale);
        const glm::vec3 position = transform.TransformPoint(collider.Center);
        const glm::quat rotation = transform.Rotation();
        // Nothing has reached Bullet yet, so returning here leaves the object as it was, and a
        // collider that has not joined the world stays out of it.
        if (!Finite(shape) || !Finite(position) || !Finite(rotation))
        {
            // Without a snapshot Unchanged cannot skip the body, so each sync tries again until
            // the values are finite.
            body.Chain.clear();
            if (!body.WarnedBadPose)
                Log::Warning("Collider '" + std::string(collider.TypeName()) + "' on '" + collider.Owner().Name() +
                             "': position, rotation, scale or size is not finite; it keeps its last pose");
            body.WarnedBadPose = true;
            return;
        }
        // A finite pose arms the warning again: each bad spell is logged once, not on every step.
        body.WarnedBadPose = false;
        Remember(body, lossyScale, shape);

        Clamp(shape);
        const bool reshaped = !body.Shape || shape != body.LastShape;
        // A new shape counts as a move because its bounds differ even at the same pose. The first
        // sync has no shape yet, so it sets the pose whatever the Last fields hold.
        const bool moved = reshaped || position != body.LastPosition || rotation != body.LastRotation;
        if (reshaped)
        {
            // Bullet's convex algorithms read the shape at each test, so swapping it is safe.
            std::unique_ptr<btConvexShape> old = std::move(body.Shape);
            // The old shape lives until the end of this block, when the object already points to
            // the new one.
            body.Shape = MakeShape(shape);
            body.Object.setCollisionShape(body.Shape.get());
            body.LastShape = shape;
        }
        if (moved)
        {
            btTransform pose;
            pose.setOrigin(ToBullet(position));
            // btQuaternion takes w last, while glm's constructor takes it first.
            pose.setRotation(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w));
            body.Object.setWorldTransform(pose);
            body.LastPosition = position;
            body.LastRotation = rotation;
        }

        // The pair filter runs when pairs form: a new role or body needs a fresh proxy.
        const bool refilter = role != body.Role || previousBody != body.Rigidbody.Raw();
        // Must be stored before Add, which chooses the flags and the group from it.
        body.Role = role;
        if (body.InWorld && refilter)
            Remove(body);
        // Joining computes the bounds by itself; only a body that stayed in the world needs its
        // box updated.
        if (!body.InWorld)
            Add(body);
        else if (moved)
            _world.updateSingleAabb(&body.Object);
    }

    void BulletScene::Add(PhysicsBody& body)
    {
        // Overwrites the flags as a whole: a new btCollisionObject starts out marked static, and
        // both values clear that mark.
        body.Object.setCollisionFlags(body.Role.Trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
        if (body.Role.Moving)
            _world.addCollisionObject(&body.Object, MovingGroup, MovingMask);
        else
            _world.addCollisionObject(&body.Object, StaticGroup, StaticMask);
        body.InWorld = true;
    }

    void BulletScene::Remove(PhysicsBody& body)
    {
        // A body whose pose was never finite has not joined, so removing it must do nothing.
        if (!body.InWorld)
            return;
        // Bullet also drops the object's pairs and their cached contacts here.
        _world.removeCollisionObject(&body.Object);
        body.InWorld = false;
    }

    // Updates the pairs, refills their manifolds and lists those that touch. The Manifold pointers
    // in the result hold only until the next pass or the removal of one of the two bodies, so
    // contacts must be read before that.
    void BulletScene::FindTouching(std::vector<TouchingPair>& out)
    {
        out.clear();
        // Does not refresh any bounds: Sync has to run first for each body that moved.
        _world.computeOverlappingPairs();
        // Fresh points only: a pair counts when it overlaps in this step.
        for (int i = 0; i < _dispatcher.getNumManifolds(); ++i)
            _dispatcher.getManifoldByIndexInternal(i)->clearManifold();
        _dispatcher.dispatchAllCollisionPairs(_broadphase.getOverlappingPairCache(), _world.getDispatchInfo(), &_dispatcher);
        for (int i = 0; i < _dispatcher.getNumManifolds(); ++i)
        {
            const btPersistentManifold* manifold = _dispatcher.getManifoldByIndexInternal(i);
            if (!Touching(*manifold))
                continue;
            PhysicsBody* a = &BodyOf(*manifold->getBody0());
            PhysicsBody* b = &BodyOf(*manifold->getBody1());
            // The lower Id becomes A, so a pair has the same key and the same sides whichever
            // order Bullet gives.
            if (a->Id > b->Id)
                std::swap(a, b);
            const ContactKind kind = a->Role.Trigger || b->Role.Trigger ? ContactKind::Trigger : ContactKind::Collision;
            out.push_back({PairKey(a->Id, b->Id), a, b, kind, manifold});
        }
        // Makes the result independent of Bullet's manifold order and puts equal keys side by
        // side, as std::unique needs to drop a pair found twice.
        std::sort(out.begin(), out.end(), [](const TouchingPair& x, const TouchingPair& y) { return x.Key < y.Key; });
        out.erase(std::unique(out.begin(), out.end(), [](const TouchingPair& x, const TouchingPair& y) { return x.Key == y.Key; }),
                  out.end());
    }

    void BulletScene::ReadContacts(const TouchingPair& pair, std::vector<ContactPoint>& out)
    {
        out.clear();
        const btPersistentManifold& manifold = *pair.Manifold;
        // Bullet's normal points from body 1 toward body 0.
        const bool aIsBody0 = manifold.getBody0() == &pair.A->Object;
        for (int i = 0; i < manifold.getNumContacts(); ++i)
        {
            const btManifoldPoint& p = manifold.getContactPoint(i);
            // The same limit as in Touching: a distance of exactly 0 is a contact.
            if (p.getDistance() > 0.0f)
                continue;
            // Picks the point on B's surface. Bullet's OnA and OnB mean body 0 and body 1, which
            // need not be this pair's A and B.
            const btVector3& point = aIsBody0 ? p.getPositionWorldOnB() : p.getPositionWorldOnA();
            // The result points toward A; when A is body 1, Bullet's normal points away from it
            // and is negated.
            const btVector3 normal = aIsBody0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
            out.push_back({{point.x(), point.y(), point.z()}, {normal.x(), normal.y(), normal.z()}, p.getDistance()});
        }
    }
}
