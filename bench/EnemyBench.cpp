// Enemy targeting and random walkable points on a crowded level: 30 enemies choosing among
// 300 props and 31 units in one frame, and random points on a 120 x 120 navigation mesh.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ecs/Ecs.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "flow/states/GameStates.h"
#include "gameplay/enemy/EnemyConfig.h"
#include "gameplay/enemy/NavMeshData.h"
#include "gameplay/enemy/StrategyProcessing.h"
#include "gameplay/enemy/Targeted.h"
#include "gameplay/progression/DestructionTags.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/progression/Unit.h"
#include "gameplay/unit/Enemy.h"
#include "gameplay/unit/Player.h"
#include "view/hub/ObjectView.h"

namespace
{
    namespace V = Modules::Vardok;
    using V::Progression::Components::Progression;

    // The first benchmark fills a level with one player, a grid of props and a row of enemies,
    // then runs the targeting system over it again and again, removing the chosen targets after
    // each run so that every pass starts without them. The second uses no such level: it builds
    // its own navigation world with blocking boxes, triangulates it once and times single random
    // draws from the result.
    constexpr int EnemyCount = 30;
    constexpr int PropCount = 300;

    struct Level
    {
        Level()
        {
            world.NewEntity().Get<Modules::EventGroup::GamePlayState>();
            config->NumberToIgnoreOtherAI = 2;
            config->WeaponConfig = std::make_shared<V::Weapon::Data::WeaponConfig>();
            config->WeaponConfig->ConfigForEachLevel = {{0.5f, 2.0f, 60.0f}};
            Bound({0, 0, 0}).Get<V::Player::Components::Player>();
            for (int i = 0; i < PropCount; ++i)
            {
                // Twenty props to a row, 5 apart, and fifteen rows 6 apart; the integer division
                // picks the row before the cast. Prop 47 is column 7 of row 2, at x = -15 and z =
                // -33.
                const Ecs::Entity prop = Bound({static_cast<float>(i % 20) * 5.0f - 50.0f, 0, static_cast<float>(i / 20) * 6.0f - 45.0f});
                prop.Get<V::Components::DestructibleTag>();
                prop.Get<Progression>().Level = i % 6;
            }
            for (int i = 0; i < EnemyCount; ++i)
            {
                // The enemies stand 3 apart from x = -45 to 42, at z = 2, between the prop rows at
                // z = -3 and z = 3.
                const Ecs::Entity enemy = Bound({static_cast<float>(i) * 3.0f - 45.0f, 0, 2.0f});
                enemy.Get<V::Enemy::Components::Enemy>();
                enemy.Get<V::Unit::Components::Unit>();
                // Mostly small enemies, which go through the whole prop pass.
                enemy.Get<Progression>().Level = i % 7;
                enemies.push_back(enemy);
            }
        }

        // Makes a scene object and an entity whose view points at it. The view keeps a plain
        // pointer to the transform, so the object must outlive its use.
        Ecs::Entity Bound(const glm::vec3& position)
        {
            Engine::GameObject& object = scene.CreateObject("thing");
            object.GetTransform().LocalPosition = position;
            const Ecs::Entity entity = world.NewEntity();
            auto& view = entity.Get<Modules::ViewHub::ObjectView>();
            view.SceneObject = object.Self();
            view.Transform = &object.GetTransform();
            return entity;
        }

        Engine::Scene scene{"bench"};
        Ecs::World world;
        // Created by its initialiser, so it already exists when the constructor body fills it in;
        // the system is later given this same object.
        std::shared_ptr<V::Enemy::Data::EnemyConfig> config = std::make_shared<V::Enemy::Data::EnemyConfig>();
        std::vector<Ecs::Entity> enemies;
    };

    void ChoosingTargetsForThirtyEnemies(benchmark::State& state)
    {
        Level level;
        V::Enemy::Systems::StrategyProcessing system(level.config);
        Ecs::Injector in(level.world, {});
        system.Inject(in);
        for (auto _ : state)
        {
            system.Run();
            // Part of the timed loop, so the figure includes removing up to 30 targets.
            for (const Ecs::Entity enemy : level.enemies)
                enemy.Del<V::Enemy::Components::Targeted>();
        }
    }
    BENCHMARK(ChoosingTargetsForThirtyEnemies)->Unit(benchmark::kMicrosecond);

    void RandomNavMeshLocation(benchmark::State& state)
    {
        Engine::NavMeshWorld nav;
        // Must come before the surfaces are added, because the triangulation below is read from
        // this navigation world.
        Engine::NavMeshWorld::ScopedCurrent current(nav);
        Engine::Scene scene("bench");
        scene.CreateObject("ground").AddComponent<Engine::NavMeshSurface>().Size = {120.0f, 0.0f, 120.0f};
        for (int i = 0; i < 40; ++i)
        {
            Engine::GameObject& wall = scene.CreateObject("wall");
            // Eight columns 14 apart and five rows 20 apart; wall 13 is column 5 of row 1, at x =
            // 20 and z = -20. The y of 1.5 is half the box's height.
            wall.GetTransform().LocalPosition = {static_cast<float>(i % 8) * 14.0f - 50.0f, 1.5f, static_cast<float>(i / 8) * 20.0f - 40.0f};
            auto& surface = wall.AddComponent<Engine::NavMeshSurface>();
            surface.Shape = Engine::NavMeshSurface::SurfaceShape::Box;
            surface.Size = {4.0f, 3.0f, 4.0f};
            surface.Walkable = false;
        }
        V::Components::NavMeshData data;
        // Read once all 41 surfaces are set up, so the timed draws share one fixed mesh.
        data.Data = nav.Triangulation();
        for (auto _ : state)
            benchmark::DoNotOptimize(data.GetRandomNavMeshLocation());
        // Three indices make one triangle.
        state.counters["triangles"] = static_cast<double>(data.Data.Indices.size() / 3);
    }
    BENCHMARK(RandomNavMeshLocation)->Unit(benchmark::kMicrosecond);
}
