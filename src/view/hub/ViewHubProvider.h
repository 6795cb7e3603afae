// The view hub's provider: an empty group (spawning is done by the spawners).
#pragma once

#include "engine/assets/ConfigAsset.h"
#include "root/ecs/ISystemsProvider.h"

namespace Modules::ViewHub
{
    class ViewHubProvider final : public Engine::ConfigAsset, public Root::ECS::ISystemsProvider
    {
    public:
        std::unique_ptr<Ecs::Systems> GetSystems(Ecs::World& world, Ecs::Systems&, Ecs::Systems&) override
        {
            return std::make_unique<Ecs::Systems>(world, Name());
        }
        // The group is named after the asset (its file name without folder and extension).
        [[nodiscard]] std::string Name() const;
    };
}
