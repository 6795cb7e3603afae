// Object side of a binding: the entity this scene object is bound to.
#pragma once

#include "ecs/Entity.h"
#include "engine/scene/Component.h"

namespace Modules::ViewHub
{
    class EntityRef final : public Engine::Component
    {
    public:
        Ecs::Entity Entity;
        const char* TypeName() const override { return "EntityRef"; }

        // The EntityRef on this object, else the nearest one on its ancestors; nullptr if none.
        static EntityRef* Find(Engine::GameObject& object);
    };
}
