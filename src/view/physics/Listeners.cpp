// Contact callbacks: the signal goes on the listener's entity, naming the other party's entity.
#include "view/physics/Listeners.h"

#include "engine/scene/GameObject.h"
#include "view/hub/EntityRef.h"

namespace Modules::UPhysics
{
    namespace
    {
        // A null object and an object without an EntityRef both give a null entity, so callers
        // signal the contact either way.
        Ecs::Entity EntityOf(Engine::GameObject* object)
        {
            if (!object)
                return {};
            ViewHub::EntityRef* ref = ViewHub::EntityRef::Find(*object);
            return ref ? ref->Entity : Ecs::Entity{};
        }
    }

    void TriggerListener::OnTriggerEnter(Engine::Collider& other)
    {
        // Entity is a default one until EntityInit runs; without a live entity the contact is
        // dropped.
        if (!Entity.IsAlive())
            return;
        // There is one Triggered per entity: a second entry before the signal ends overwrites the
        // first.
        Triggered& signal = Entity.Get<Triggered>();
        signal.Collider = Engine::PtrOf(&other);
        signal.Other = EntityOf(&other.Owner());
    }

    void CollisionListener::OnCollisionEnter(const Engine::Collision& collision)
    {
        if (!Entity.IsAlive())
            return;
        Collidied& signal = Entity.Get<Collidied>();
        signal.Collision = collision;
        signal.Other = EntityOf(collision.Object.Get());
    }
}
