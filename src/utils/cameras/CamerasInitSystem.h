// Makes every bound camera an entity (VirtualCamera) once, when the pipeline starts.
#pragma once

#include "ecs/Ecs.h"
#include "engine/core/Log.h"
#include "utils/cameras/CameraBindings.h"
#include "utils/cameras/VirtualCamera.h"

namespace Modules::CameraUtils
{
    // Copies the scene's camera list into the entity world, one new entity per entry, where
    // CameraSwitchSystem finds the cameras by id. It runs once, so entries added to the list later
    // get no entity. Ids are not checked for duplicates: two entries with id 3 become two
    // entities, and a request for 3 enables both.
    class CamerasInitSystem final : public Ecs::IInitSystem
    {
        Ecs::World* _world = nullptr;
        Engine::Ptr<CameraBindings> _cameraBindings;

    public:
        // @warning Without bindings no camera is registered (logged at Init).
        explicit CamerasInitSystem(Engine::Ptr<CameraBindings> cameraBindings) : _cameraBindings(std::move(cameraBindings)) {}

        void Inject(Ecs::Injector& in) override { in(_world); }

        void Init() override
        {
            // Only a missing component is reported; an empty list simply creates no entities.
            if (!_cameraBindings)
            {
                Engine::Log::Error("<color=teal>CameraUtils:</color> no CameraBindings given to CameraUtilsProvider (\"_cameraBindings\"); no camera is registered");
                return;
            }
            for (const CameraIDEntry& entry : _cameraBindings->Cameras)
            {
                VirtualCamera& camera = _world->Get<VirtualCamera>(_world->NewEntity());
                // An entry with no camera still gets its entity; the switch system skips it.
                camera.Camera = entry.Camera;
                camera.id = entry.ID;
            }
        }
    };
}
