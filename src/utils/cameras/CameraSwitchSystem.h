// Serves camera switch requests: the cameras of the requested id go live with the
// requested targets, every other registered camera is switched off.
#pragma once

#include "ecs/Ecs.h"
#include "utils/cameras/SwitchCameraTag.h"
#include "utils/cameras/VirtualCamera.h"

namespace Modules::CameraUtils
{
    class CameraSwitchSystem final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<SwitchCameraTag>>* _filter = nullptr;
        Ecs::Filter<Ecs::Inc<VirtualCamera>>* _cameras = nullptr;

    public:
        void Inject(Ecs::Injector& in) override { in(_filter, _cameras); }

        // Requests apply in filter order, so the last one of a frame decides the live camera.
        void Run() override
        {
            for (int i : *_filter)
            {
                const SwitchCameraTag& request = _filter->Get1(i);
                for (int c : *_cameras)
                {
                    const VirtualCamera& entry = _cameras->Get1(c);
                    Engine::VirtualCamera* camera = entry.Camera.Get();
                    if (!camera)
                        continue;
                    if (entry.id != request.CameraId)
                    {
                        camera->SetEnabled(false);
                        continue;
                    }
                    camera->SetEnabled(true);
                    camera->LookAt = request.LookAt ? request.target : nullptr;
                    camera->Follow = request.Follow ? request.target : nullptr;
                }
                _filter->GetEntity(i).Del<SwitchCameraTag>();
            }
        }
    };
}
