// Binds the gameplay camera to the player: keeps a handle on every camera's framing body
// and, on each level spawn, makes camera 1 live following the new player.
#pragma once

#include "ecs/Ecs.h"
#include "levels/spawner/LevelSpawnedSignal.h"
#include "gameplay/camera/VirtualCameraBody.h"
#include "gameplay/unit/Player.h"
#include "utils/cameras/VirtualCamera.h"
#include "view/hub/ObjectView.h"

namespace Modules::Vardok::Player::Systems
{
    class CameraInit final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<LevelSpawner::LevelSpawnedSignal>>* _spawned = nullptr;
        Ecs::Filter<Ecs::Inc<Components::Player, ViewHub::ObjectView>>* _player = nullptr;
        Ecs::Filter<Ecs::Inc<Components::VirtualCameraBody>>* _body = nullptr;
        Ecs::Filter<Ecs::Inc<CameraUtils::VirtualCamera>>* _cvm = nullptr;
        Ecs::World* _world = nullptr;

    public:
        // The id under which the gameplay camera is registered.
        static constexpr int GameplayCameraId = 1;

        void Inject(Ecs::Injector& in) override { in(_spawned, _player, _body, _cvm, _world); }
        // Retries the body handles every frame until some camera is registered.
        void Run() override;
    };
}
