// A level change on the authored content: the frame in which the largest level is put in the
// scene and bound (148 props, a player, 6 enemies) while the previous level is destroyed and
// its template released, plus the navigation rebuild that the next frame's agents trigger.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "ecs/Ecs.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/particles/ParticleSystems.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "gameplay/CombatTypes.h"
#include "gameplay/enemy/EnemyTypes.h"
#include "gameplay/hud/UnitProgressionUI.h"
#include "gameplay/player/PlayerTypes.h"
#include "levels/LevelTypes.h"
#include "levels/spawner/AddressableLoader.h"
#include "levels/spawner/LevelSpawnedSignal.h"
#include "levels/spawner/LevelSpawnerProvider.h"
#include "app/GameTypes.h"
#include "root/time/TimeService.h"

namespace
{
    namespace LS = Modules::LevelSpawner;

    struct LevelChange
    {
        LevelChange()
        {
            Engine::TypeRegistry& types = assets.Types();
            Engine::RegisterEngineTypes(types);
            Modules::RegisterGameTypes(types);
            Engine::AssetDatabase::SetCurrent(&assets);
            Engine::SceneManager::SetCurrent(&scenes);
            LS::AddressableLoader::SetCurrent(&loader);
            Engine::Clock::SetCurrent(clock);
            Engine::Tweens::SetCurrent(&tweens);
            Engine::ParticleSystems::SetCurrent(&particles);
            Engine::PhysicsWorld::SetCurrent(&physics);
            Engine::PreferenceStore::SetCurrent(std::make_shared<Engine::PreferenceStore>());
            Engine::Log::SetConsoleEnabled(false);

            auto& provider = scenes.ActiveScene().CreateObject("LevelSpawner").AddComponent<LS::LevelSpawnerProvider>();
            provider._levels = assets.LoadConfig<LS::LevelsCollection>("catalogues/levels.json");
            Ecs::Systems unusedEndFrame(world);
            systems.Add(provider.GetSystems(world, unusedEndFrame, systems));
            systems.Inject(time);
            systems.Init();
        }
        ~LevelChange()
        {
            world.DestroyWorld();
            scenes.ActiveScene().DestroyAll();
            Engine::Log::SetConsoleEnabled(true);
            Engine::AssetDatabase::SetCurrent(nullptr);
            Engine::SceneManager::SetCurrent(nullptr);
            LS::AddressableLoader::SetCurrent(nullptr);
            Engine::Clock::SetCurrent(nullptr);
            Engine::Tweens::SetCurrent(nullptr);
            Engine::ParticleSystems::SetCurrent(nullptr);
            Engine::PhysicsWorld::SetCurrent(nullptr);
            Engine::PreferenceStore::SetCurrent(nullptr);
        }

        void Frame()
        {
            clock->BeginFrame(1.0 / 60.0);
            time.Time = clock->Time();
            time.DeltaTime = clock->DeltaTime();
            systems.Run();
        }
        // Requests a level and plays the frames in which it cannot spawn yet (0.3 s at 60 a second).
        void RequestAndWait(int level)
        {
            world.Get<LS::SpawnLevelSignal>(world.NewEntity()).LevelID = level;
            for (int i = 0; i < 18; ++i)
                Frame();
        }
        // Plays frames until the level spawns; the seconds its frame took (with the rebuild of
        // the navigation mesh), or a negative value when it did not come within a few frames.
        double TimeSpawnFrame()
        {
            for (int i = 0; i < 5; ++i)
            {
                const auto start = std::chrono::steady_clock::now();
                Frame();
                nav.Update();
                const auto end = std::chrono::steady_clock::now();
                if (Spawned())
                    return std::chrono::duration<double>(end - start).count();
            }
            return -1.0;
        }
        [[nodiscard]] bool Spawned() { return !spawned.IsEmpty(); }

        Engine::AssetDatabase assets{VARDOK_ASSETS_DIR};
        std::shared_ptr<Engine::Clock> clock = std::make_shared<Engine::Clock>();
        LS::AddressableLoader loader;
        Engine::Tweens tweens;
        Engine::ParticleSystems particles;
        Engine::PhysicsWorld physics;
        Engine::NavMeshWorld nav;
        Engine::NavMeshWorld::ScopedCurrent navCurrent{nav};
        Engine::SceneManager scenes{assets};
        Ecs::World world;
        Modules::Utils::TimeService time;
        Ecs::Systems systems{world};
        Ecs::Filter<Ecs::Inc<LS::LevelSpawnedSignal>>& spawned = world.GetFilter<Ecs::Filter<Ecs::Inc<LS::LevelSpawnedSignal>>>();
    };

    // Each iteration puts the third level back (untimed), then times the change to the fourth.
    void BM_LevelChangeFrameLargestLevel(benchmark::State& state)
    {
        LevelChange change;
        for (auto _ : state)
        {
            change.RequestAndWait(2);
            const double back = change.TimeSpawnFrame();
            change.RequestAndWait(3);
            const double seconds = change.TimeSpawnFrame();
            if (back < 0.0 || seconds < 0.0)
            {
                state.SkipWithError("a level did not spawn");
                break;
            }
            state.SetIterationTime(seconds);
        }
    }
    BENCHMARK(BM_LevelChangeFrameLargestLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
}
