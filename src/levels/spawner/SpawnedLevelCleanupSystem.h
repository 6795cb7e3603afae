// Once a new level has spawned: destroys the entities of the level it replaced (and so their
// scene objects), releases that level's loaded template and lets unreferenced assets go;
// then traces "level_loaded" with the live entities and scene objects left.
#pragma once

#include <cstddef>

#include "ecs/Ecs.h"
#include "levels/spawner/LevelEntityTag.h"
#include "levels/spawner/AddressableLevelAsset.h"
#include "levels/spawner/LevelSpawnedSignal.h"
#include "levels/spawner/SpawnerTags.h"

namespace Modules::LevelSpawner
{
    class SpawnedLevelCleanupSystem final : public Ecs::IRunSystem
    {
    public:
        void Inject(Ecs::Injector& in) override { in(_world, _signal, _prevEntities, _prevLevel); }
        void Run() override;

        // Objects in every loaded scene (the persistent one included), children counted.
        [[nodiscard]] static std::size_t SceneObjectCount();

    private:
        Ecs::World* _world = nullptr;
        Ecs::Filter<Ecs::Inc<LevelSpawnedSignal>>* _signal = nullptr;
        Ecs::Filter<Ecs::Inc<LevelEntityTag, CleanEntityTag>>* _prevEntities = nullptr;
        Ecs::Filter<Ecs::Inc<AddressableLevelAsset, CleanEntityTag>>* _prevLevel = nullptr;
    };
}
