// Copies the navigation mesh's triangulation onto the NavMeshData entity whenever a level
// has been spawned (creating that entity the first time).
#pragma once

#include "ecs/Ecs.h"
#include "engine/nav/NavMeshWorld.h"
#include "levels/spawner/LevelSpawnedSignal.h"
#include "gameplay/enemy/NavMeshData.h"

namespace Modules::Vardok
{
    class NavMeshDataUpdater final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<LevelSpawner::LevelSpawnedSignal>>* _signal = nullptr;
        Ecs::Filter<Ecs::Inc<Components::NavMeshData>>* _data = nullptr;
        Ecs::World* _world = nullptr;

    public:
        void Inject(Ecs::Injector& in) override { in(_signal, _data, _world); }

        void Run() override
        {
            if (_signal->IsEmpty())
                return;
            if (_data->IsEmpty())
            {
                _world->Get<Components::NavMeshData>(_world->NewEntity()).Data = Engine::NavMeshWorld::Current().Triangulation();
                return;
            }
            for (int i : *_data)
                _data->Get1(i).Data = Engine::NavMeshWorld::Current().Triangulation();
        }
    };
}
