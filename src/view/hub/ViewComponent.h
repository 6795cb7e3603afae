// A part of a scene object that copies what it references into the entity at spawn.
#pragma once

#include "ecs/Entity.h"
#include "ecs/World.h"
#include "engine/scene/Component.h"

namespace Modules::ViewHub
{
    class ViewComponent : public Engine::Component
    {
    public:
        // Called once per spawn; parentOnScene is always true and read by none of ours.
        virtual void EntityInit(Ecs::Entity entity, Ecs::World& world, bool parentOnScene) = 0;
    };
}
