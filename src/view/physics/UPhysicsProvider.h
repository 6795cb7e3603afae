// The physics-signal provider: an empty group whose two signals end with the pipeline.
#pragma once

#include <filesystem>

#include "engine/assets/ConfigAsset.h"
#include "root/ecs/ISystemsProvider.h"
#include "view/physics/PhysicsSignals.h"

namespace Modules::UPhysics
{
    class UPhysicsProvider final : public Engine::ConfigAsset, public Root::ECS::ISystemsProvider
    {
    public:
        std::unique_ptr<Ecs::Systems> GetSystems(Ecs::World& world, Ecs::Systems& endFrame, Ecs::Systems&) override
        {
            endFrame.OneFrame<Collidied>();
            endFrame.OneFrame<Triggered>();
            return std::make_unique<Ecs::Systems>(world, std::filesystem::path(Path()).stem().string());
        }
    };
}
