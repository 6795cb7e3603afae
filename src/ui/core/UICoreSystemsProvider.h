// The UI core's contribution to the main pipeline: the group "UICore" with the screen
// switcher; ScreenUpdateTag ends at the group's head, UIUpdate with the pipeline.
#pragma once

#include <memory>

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "root/ecs/ISystemsProvider.h"
#include "ui/core/ScreensCollection.h"

namespace UICoreECS
{
    class UICoreSystemsProvider final : public Engine::Component, public Modules::Root::ECS::ISystemsProvider
    {
    public:
        static constexpr const char* GroupName = "UICore";

        Engine::Ptr<Engine::GameObject> _uiRoot;  // parent of every created screen
        std::shared_ptr<ScreensCollection> _screens;

        std::unique_ptr<Ecs::Systems> GetSystems(Ecs::World& world, Ecs::Systems& endFrame, Ecs::Systems& mainSystems) override;

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("_uiRoot", _uiRoot);
            v.Field("_screens", _screens);
        }
        [[nodiscard]] const char* TypeName() const override { return "UICoreSystemsProvider"; }
    };
}
