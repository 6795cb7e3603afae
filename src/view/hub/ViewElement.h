// Makes a scene object an entity: Spawn binds it, Allocate binds a clone of it.
#pragma once

#include <vector>

#include "ecs/Entity.h"
#include "ecs/World.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "view/hub/ViewComponent.h"

namespace Modules::ViewHub::Interfaces
{
    class IUViewElement
    {
    public:
        virtual ~IUViewElement() = default;
        virtual void Allocate(Ecs::Entity entity, Ecs::World& world) = 0;
    };
}

namespace Modules::ViewHub
{
    class ViewElement : public Engine::Component, public Interfaces::IUViewElement
    {
    public:
        // Authored, in initialisation order.
        std::vector<Engine::Ptr<ViewComponent>> _components;

        // Clones this element's object and spawns the clone; this element is left unchanged.
        void Allocate(Ecs::Entity entity, Ecs::World& world) override;
        // Binds this object to `entity`: OnSpawn, then every view component in order, then
        // this element removes itself (the object stays; it is bound once).
        void Spawn(Ecs::Entity entity, Ecs::World& world);
        // Base step: EntityRef on the object, ObjectView on the entity. Subclasses call it first.
        virtual void OnSpawn(Ecs::Entity entity, Ecs::World& world);

        const char* TypeName() const override { return "ViewElement"; }
        void Fields(Engine::FieldVisitor& v) { v.Field("_components", _components); }
    };
}
