// The camera utilities' provider (a scene component): the group "CameraUtils" with the
// camera registration and the switch system. Authored field: "_cameraBindings".
#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "root/ecs/ISystemsProvider.h"
#include "utils/cameras/CameraBindings.h"

namespace Modules::CameraUtils
{
    class CameraUtilsProvider final : public Engine::Component, public Root::ECS::ISystemsProvider
    {
    public:
        Engine::Ptr<CameraBindings> _cameraBindings;

        // CamerasInitSystem(_cameraBindings), then CameraSwitchSystem; registers no one-frame type.
        std::unique_ptr<Ecs::Systems> GetSystems(Ecs::World& world, Ecs::Systems& endFrame, Ecs::Systems& mainSystems) override;

        void Fields(Engine::FieldVisitor& v) { v.Field("_cameraBindings", _cameraBindings); }
        [[nodiscard]] const char* TypeName() const override { return "CameraUtilsProvider"; }
    };
}
