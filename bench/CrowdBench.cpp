// Crowd steering checks of the stress level's crowd (500 units, RunAwayRange 6) on a
// 120 x 120 ground among 100 and among 400 fighting units that move between checks.
// Counters: the mean check in each case, measured in the same run, and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "gameplay/crowd/CrowdConfig.h"
#include "gameplay/crowd/CrowdUnitMover.h"
#include "gameplay/enemy/NavMeshData.h"
#include "gameplay/progression/Unit.h"
#include "gameplay/unit/CrowdUnit.h"
#include "support/Pipeline.h"
#include "view/hub/ObjectView.h"

namespace
{
    namespace V = Modules::Vardok;
    // Two levels that differ only in their number of fighters are stepped in turn, and the time of
    // their pipeline steps is summed separately. Each level owns its navigation world, scene,
    // pipeline and random generator, and its constructor lays the ground before it makes the
    // mover, then the crowd, then the fighters. A check moves the fighters, times one pipeline
    // step and then advances navigation off the clock.
    constexpr float GroundY = 9.23f;
    // The ground reaches 60 each way from the centre, so starting spots keep at least 5 from its
    // edge.
    constexpr float Half = 55.0f;
    // The mover is constructed with the same value that the pipeline and navigation are stepped
    // by, so change them together.
    constexpr float CheckDelta = 0.07f;

    struct CrowdLevel
    {
        Engine::NavMeshWorld nav;
        // Declared after the navigation world it refers to and before the scene, so it is in place
        // when the surface and agents are added.
        Engine::NavMeshWorld::ScopedCurrent current{nav};
        Engine::Scene scene{"bench"};
        TestSupport::Pipeline pipe;
        std::vector<Engine::Transform*> fighters;
        // The same seed in every level puts the 500 crowd units on the same spots in both, and the
        // first 100 fighters of the larger level start where those of the smaller one do.
        std::mt19937 random{17};

        explicit CrowdLevel(int fighterCount)
        {
            Engine::GameObject& ground = scene.CreateObject("ground");
            ground.GetTransform().LocalPosition = {0.0f, GroundY, 0.0f};
            ground.AddComponent<Engine::NavMeshSurface>().Size = {120.0f, 0.0f, 120.0f};
            // Taken after the ground surface is added, since the mesh data is read once here and
            // not refreshed.
            pipe.World.NewEntity().Get<V::Components::NavMeshData>().Data = nav.Triangulation();
            auto config = std::make_shared<V::Crowd::Data::CrowdConfig>();
            // A circle of radius 6 covers about 113 of the 12,100 square units used for starting
            // spots, so on average it holds about 0.9 of 100 fighters, or 3.7 of 400.
            config->RunAwayRange = 6.0f;
            config->ChangeTargetEverySec = 4.0f;
            pipe.Add<V::Crowd::Systems::CrowdUnitMover>(config, CheckDelta);
            pipe.Init();
            for (int i = 0; i < 500; ++i)
            {
                const Ecs::Entity unit = Bound(Spot());
                auto& agent = Object(unit).AddComponent<Engine::NavMeshAgent>();
                agent.Speed = 3.0f;
                agent.Acceleration = 12.0f;
                agent.Radius = 0.3f;
                unit.Get<V::Crowd::Components::CrowdUnit>().Agent = Engine::PtrOf(&agent);
            }
            // Fighters are drawn after the crowd so that their number cannot shift the crowd's
            // spots. They get no agent; Check moves them directly.
            for (int i = 0; i < fighterCount; ++i)
            {
                const Ecs::Entity fighter = Bound(Spot());
                fighter.Get<V::Unit::Components::Unit>();
                fighters.push_back(&Object(fighter).GetTransform());
            }
        }

        glm::vec3 Spot()
        {
            std::uniform_real_distribution<float> across(-Half, Half);
            return {across(random), GroundY, across(random)};
        }

        // An entity bound to a new object at `at`.
        Ecs::Entity Bound(const glm::vec3& at)
        {
            Engine::GameObject& object = scene.CreateObject("unit");
            object.GetTransform().LocalPosition = at;
            const Ecs::Entity entity = pipe.World.NewEntity();
            auto& view = entity.Get<Modules::ViewHub::ObjectView>();
            view.SceneObject = object.Self();
            view.Transform = &object.GetTransform();
            return entity;
        }

        // Only for entities made by Bound, which sets the object dereferenced here.
        static Engine::GameObject& Object(Ecs::Entity entity) { return *entity.Get<Modules::ViewHub::ObjectView>().SceneObject; }

        // One steering check (timed) and the navigation frames until the next (not timed).
        double Check()
        {
            for (Engine::Transform* fighter : fighters)
                fighter->LocalPosition += glm::vec3(std::uniform_real_distribution<float>(-0.3f, 0.3f)(random), 0.0f,
                                                     std::uniform_real_distribution<float>(-0.3f, 0.3f)(random));
            const auto start = std::chrono::steady_clock::now();
            pipe.Step(CheckDelta);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            nav.Step(CheckDelta);
            return ms;
        }
    };

    void CrowdChecksByFighters(benchmark::State& state)
    {
        Engine::ScopedLogCapture quiet;
        Engine::Random::Seed(3);
        double t100 = 0.0, t400 = 0.0;
        int checks = 0;
        for (auto _ : state)
        {
            CrowdLevel few(100), many(400);
            // Three checks of each level go uncounted, so first-step costs stay out of the sums.
            for (int i = 0; i < 3; ++i)
            {
                few.Check();
                many.Check();
            }
            for (int i = 0; i < 40; ++i)
            {
                // The levels alternate so that a slow spell of the machine falls on both.
                t100 += few.Check();
                t400 += many.Check();
                ++checks;
            }
        }
        state.counters["ms_100"] = t100 / checks;
        state.counters["ms_400"] = t400 / checks;
        state.counters["x400:100"] = t400 / t100;
    }
    // One iteration already holds 40 counted checks per level. Its reported time also includes
    // building both levels and the warm-up, so the counters are the figures to compare.
    BENCHMARK(CrowdChecksByFighters)->Unit(benchmark::kMillisecond)->Iterations(1);
}
