// The "CameraUtils" group: cameras become entities at init, switch requests every frame.
#include "utils/cameras/CameraUtilsProvider.h"

#include "utils/cameras/CameraSwitchSystem.h"
#include "utils/cameras/CamerasInitSystem.h"

namespace Modules::CameraUtils
{
    std::unique_ptr<Ecs::Systems> CameraUtilsProvider::GetSystems(Ecs::World& world, Ecs::Systems&, Ecs::Systems&)
    {
        auto group = std::make_unique<Ecs::Systems>(world, "CameraUtils");
        group->Add<CamerasInitSystem>(_cameraBindings);
        group->Add<CameraSwitchSystem>();
        return group;
    }
}
