// The pause's contribution to the main pipeline: the group "Pause" with the pause system.
// Authored as a config asset: "_screenLayer" and "_screenID" name the pause panel's screen.
// Listed before "UICore" so that the panel is shown in the frame the pause is asked for.
#pragma once

#include <memory>

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "root/ecs/ISystemsProvider.h"
#include "ui/pause/PauseSystem.h"

namespace Modules::Pause
{
    class PauseProvider final : public Engine::ConfigAsset, public Root::ECS::ISystemsProvider
    {
    public:
        static constexpr const char* GroupName = "Pause";

        int _screenLayer = 1;
        int _screenID = 0;

        std::unique_ptr<Ecs::Systems> GetSystems(Ecs::World& world, Ecs::Systems&, Ecs::Systems&) override
        {
            auto group = std::make_unique<Ecs::Systems>(world, GroupName);
            group->Add<Systems::PauseSystem>(_screenLayer, _screenID);
            return group;
        }

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("_screenLayer", _screenLayer);
            v.Field("_screenID", _screenID);
        }
    };
}
