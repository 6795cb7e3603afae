// Once a new level has spawned: destroys the entities of the level it replaced (and so their
// scene objects), releases that level's loaded template and lets unreferenced assets go.
#pragma once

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
        void Inject(Ecs::Injector& in) override { in(_signal, _prevEntities, _prevLevel); }
        void Run() override;

    private:
        Ecs::Filter<Ecs::Inc<LevelSpawnedSignal>>* _signal = nullptr;
        Ecs::Filter<Ecs::Inc<LevelEntityTag, CleanEntityTag>>* _prevEntities = nullptr;
        Ecs::Filter<Ecs::Inc<AddressableLevelAsset, CleanEntityTag>>* _prevLevel = nullptr;
    };
}
