// The input module's provider: a group named after the asset holding the tap tracker; the
// pointer signals end with the pipeline.
#pragma once

#include "engine/assets/ConfigAsset.h"
#include "root/ecs/ISystemsProvider.h"

namespace Modules::UserInput
{
    class UserInputSystems final : public Engine::ConfigAsset, public Root::ECS::ISystemsProvider
    {
    public:
        std::unique_ptr<Ecs::Systems> GetSystems(Ecs::World& world, Ecs::Systems& endFrame, Ecs::Systems& ecsSystems) override;
    };
}
