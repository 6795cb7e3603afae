// The joystick and its drawer as a group of their own, for scenes without the gameplay
// group (sandboxes, showcases). The game scene must not list it: the gameplay group already
// runs both systems. The group is named after the asset.
#pragma once

#include <memory>

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "input/joystick/JoystickConfig.h"
#include "root/ecs/ISystemsProvider.h"

namespace Modules::Joystick
{
    class JoystickSystemsProvider final : public Engine::ConfigAsset, public Root::ECS::ISystemsProvider
    {
    public:
        std::shared_ptr<JoystickConfig> _joystickConfig;

        std::unique_ptr<Ecs::Systems> GetSystems(Ecs::World& world, Ecs::Systems& endFrame, Ecs::Systems& mainSystems) override;

        void Fields(Engine::FieldVisitor& v) { v.Field("_joystickConfig", _joystickConfig); }
    };
}
