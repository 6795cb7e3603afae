// View components that turn engine contact callbacks into signals on their entity.
#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/CollisionReceiver.h"
#include "view/hub/ViewComponent.h"
#include "view/physics/PhysicsSignals.h"

namespace Modules::UPhysics
{
    // On trigger entry: Triggered {the other collider, its entity or null}. Exits write nothing.
    class TriggerListener final : public ViewHub::ViewComponent
    {
    public:
        Ecs::Entity Entity;
        void EntityInit(Ecs::Entity entity, Ecs::World&, bool) override { Entity = entity; }
        void OnTriggerEnter(Engine::Collider& other) override;
        const char* TypeName() const override { return "TriggerListener"; }
    };

    // On collision entry: Collidied {the record, the entity of the object hit or null}.
    class CollisionListener final : public ViewHub::ViewComponent, public Engine::CollisionReceiver
    {
    public:
        Ecs::Entity Entity;
        void EntityInit(Ecs::Entity entity, Ecs::World&, bool) override { Entity = entity; }
        void OnCollisionEnter(const Engine::Collision& collision) override;
        const char* TypeName() const override { return "CollisionListener"; }
    };

    class RigidbodyRef final : public ViewHub::ViewComponent
    {
    public:
        Engine::Ptr<Engine::Rigidbody> _rb;
        void EntityInit(Ecs::Entity entity, Ecs::World& world, bool) override
        {
            world.Get<RigidbodyComponent>(entity).Rigidbody = _rb;
        }
        const char* TypeName() const override { return "RigidbodyRef"; }
        void Fields(Engine::FieldVisitor& v) { v.Field("_rb", _rb); }
    };
}
