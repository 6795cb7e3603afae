// A weak reference to an entity world: scene components outlive the world they were given
// (the ECS root may be rebuilt), so they look the world up by id instead of keeping a pointer.
#pragma once

#include <cstdint>

#include "ecs/World.h"

namespace UICoreECS
{
    class WorldRef
    {
    public:
        WorldRef() = default;
        WorldRef(Ecs::World& world) : _id(world.Id()) {}

        // The world while it exists and is not destroyed, else nullptr.
        [[nodiscard]] Ecs::World* Get() const
        {
            Ecs::World* world = Ecs::WorldById(_id);
            return world && !world->IsDestroyed() ? world : nullptr;
        }

    private:
        std::uint32_t _id = 0;  // 0 names no world
    };
}
