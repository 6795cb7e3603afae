// A module's contribution to a pipeline: one system group, built on request.
#pragma once

#include <memory>

#include "ecs/Systems.h"

namespace Modules::Root::ECS
{
    class ISystemsProvider
    {
    public:
        virtual ~ISystemsProvider() = default;
        // Builds the module's group. One-frame types go on `endFrame` (removed at the very end of
        // the pipeline); shared services may be injected into `mainSystems`, the pipeline's top group.
        virtual std::unique_ptr<Ecs::Systems> GetSystems(Ecs::World& world, Ecs::Systems& endFrame,
                                                         Ecs::Systems& mainSystems) = 0;
    };
}
