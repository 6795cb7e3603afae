// Collider registration: joins the current collision world while enabled and active.
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine
{
    // Ties a collider to the world it joined when enabled; being disabled, destroyed or destructed
    // makes it leave if it is still registered.
    Collider::~Collider()
    {
        if (_world)
            _world->Unregister(*this);
    }

    Rigidbody* Collider::AttachedRigidbody() const { return _body ? _body->Rigidbody.Get() : nullptr; }

    void Collider::OnEnable() { PhysicsWorld::Current().Register(*this); }

    void Collider::OnDisable()
    {
        // Asks the stored world, not Current(), so the collider leaves the one it joined.
        if (_world)
            _world->Unregister(*this);
    }

    void Collider::Destroyed()
    {
        if (_world)
            _world->Unregister(*this);
    }
}
