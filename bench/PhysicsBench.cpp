// Collision step of a busy level: 1,000 static prop triggers, 300 moving units (kinematic
// bodies) and 50 moving attack-zone trigger boxes, with enter/exit diffing and delivery.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace
{
    using namespace Engine;

    // Times collision steps, idle pose syncs and rays against generated scenes. Level and RayField
    // build their objects in the constructor and step the world once, so the first overlaps are
    // handled before any timing. Movement writes straight to transforms, and the next step, sync
    // or ray picks it up. ContactCounter adds the trigger callbacks of all its instances into two
    // static totals, which RunSteps zeroes after building its Level. A Level keeps its world
    // current for its whole life, whereas RayField does so only during its own calls, because two
    // of them exist side by side.
    struct ContactCounter : Component
    {
        static inline std::int64_t Enters = 0;
        static inline std::int64_t Exits = 0;
        void OnTriggerEnter(Collider&) override { ++Enters; }
        void OnTriggerExit(Collider&) override { ++Exits; }
    };

    struct Mover
    {
        // Not owned: it points into a unit of the Stage and is valid only as long as that unit.
        Transform* Target;
        glm::vec2 Centre;
        float Radius;
        float Speed;  // radians per second
        float Phase;
    };

    struct Level
    {
        PhysicsWorld World;
        std::unique_ptr<Scene> Stage;
        std::vector<Mover> Movers;
        float Time = 0.0f;

        explicit Level(bool capsules)
        {
            PhysicsWorld::SetCurrent(&World);
            Stage = std::make_unique<Scene>("bench");
            std::mt19937 random(1);
            std::uniform_real_distribution<float> across(-60.0f, 60.0f);
            std::uniform_real_distribution<float> size(0.5f, 2.5f);
            std::uniform_real_distribution<float> turn(0.0f, 360.0f);
            for (int i = 0; i < 1000; ++i)
            {
                GameObject& prop = Stage->CreateObject("prop");
                // One value gives both edge length and height, so the cube rests on y = 0: s = 2
                // puts the centre at 1 and spans 0 to 2.
                const float s = size(random);
                prop.GetTransform().LocalPosition = {across(random), s * 0.5f, across(random)};
                prop.GetTransform().SetLocalEulerAngles({0, turn(random), 0});
                auto& box = prop.AddComponent<BoxCollider>();
                box.Size = glm::vec3(s);
                box.IsTrigger = true;
                prop.AddComponent<ContactCounter>();
            }
            for (int i = 0; i < 300; ++i)
            {
                GameObject& unit = Stage->CreateObject("unit");
                unit.AddComponent<Rigidbody>().IsKinematic = true;
                if (capsules)
                    unit.AddComponent<CapsuleCollider>().Center = {0, 1, 0};
                else
                    unit.AddComponent<SphereCollider>().Center = {0, 0.5f, 0};
                unit.AddComponent<ContactCounter>();
                // The zone is a child of the unit and follows it without a Mover of its own. These
                // 50 bring the total to 1,350 colliders.
                if (i < 50)
                {
                    GameObject& fov = unit.CreateChild("fov");
                    fov.GetTransform().LocalPosition = {0, 0.2f, 1.0f};
                    auto& zone = fov.AddComponent<BoxCollider>();
                    zone.IsTrigger = true;
                    // Added to the child's offset this puts the centre 2.5 ahead of the unit, and
                    // with a depth of 3 the zone covers 1 to 4 units in front.
                    zone.Center = {0, 2, 1.5f};
                    zone.Size = {1.5f, 5, 3};
                    fov.AddComponent<ContactCounter>();
                }
                // The 0.5 to 2.5 range is scaled into an orbit radius of 2 to 10 units and a speed
                // of 0.25 to 1.25.
                Movers.push_back({&unit.GetTransform(), {across(random), across(random)}, size(random) * 4.0f,
                                  size(random) * 0.5f, turn(random)});
            }
            // Units were created without a position; this puts them on their circles before the
            // first step looks for overlaps.
            Move(0.0f);
            World.Step();
        }

        ~Level()
        {
            // The objects must go first, while the world they belong to is still current.
            Stage.reset();
            PhysicsWorld::SetCurrent(nullptr);
        }

        // Positions are computed from the total time and not added to the last position, so
        // rounding does not push units off their circles. Moving by 0 just places them.
        void Move(float dt)
        {
            Time += dt;
            for (const Mover& m : Movers)
            {
                const float a = m.Phase + Time * m.Speed;
                m.Target->LocalPosition = {m.Centre.x + std::cos(a) * m.Radius, 0, m.Centre.y + std::sin(a) * m.Radius};
                // The negative angle turns local +Z to (-sin a, 0, cos a), the direction of
                // travel, so an attack zone stays ahead of its unit. At a = 0 the unit is at +X of
                // its centre and faces +Z.
                m.Target->LocalRotation = glm::angleAxis(-a, glm::vec3(0, 1, 0));
            }
        }
    };

    void RunSteps(benchmark::State& state, bool capsules)
    {
        Level level(capsules);
        // The totals are static and the library may call a benchmark several times with growing
        // iteration counts. Zeroing after the Level is built drops earlier runs as well as the
        // enters of its first step.
        ContactCounter::Enters = ContactCounter::Exits = 0;
        std::int64_t steps = 0;
        for (auto _ : state)
        {
            // Moving the units is part of the measured time, at 50 steps to a simulated second.
            level.Move(0.02f);
            level.World.Step();
            ++steps;
        }
        state.counters["contacts"] = double(level.World.ContactCount());
        // The lower bound of 1 avoids a division by zero when the loop made no steps.
        state.counters["enters/step"] = double(ContactCounter::Enters) / double(std::max<std::int64_t>(steps, 1));
        state.counters["exits/step"] = double(ContactCounter::Exits) / double(std::max<std::int64_t>(steps, 1));
    }

    void BM_PhysicsStepSphereUnits(benchmark::State& state) { RunSteps(state, false); }
    void BM_PhysicsStepCapsuleUnits(benchmark::State& state) { RunSteps(state, true); }

    // The pose pass alone over the same 1,350 colliders when nothing moved.
    void BM_PhysicsSyncIdle(benchmark::State& state)
    {
        // The constructor has already stepped the world, so the timed calls find each collider
        // where it was.
        Level level(false);
        for (auto _ : state)
            level.World.SyncTransforms();
    }

    // One pointer-style ray from above into the level (it syncs the colliders first).
    void BM_PhysicsRaycast(benchmark::State& state)
    {
        Level level(false);
        std::mt19937 random(3);
        std::uniform_real_distribution<float> across(-60.0f, 60.0f);
        std::int64_t hits = 0;
        for (auto _ : state)
        {
            const glm::vec3 target(across(random), 0.0f, across(random));
            // The eye is 30 above and 20 behind the target. The direction passed on is the full
            // difference, about 36 units long, not a unit vector.
            const glm::vec3 eye = target + glm::vec3(0, 30, -20);
            hits += level.World.Raycast(eye, target - eye).has_value();
        }
        // Divided by the iterations, and with one ray in each this gives the share of rays that
        // hit.
        state.counters["hit rate"] = benchmark::Counter(double(hits), benchmark::Counter::kAvgIterations);
    }

    // Static box props with a tenth of the colliders on moving units, 20 of which move
    // between two rays, as between two presses in a fight.
    struct RayField
    {
        // Declared before Stage so that the scene is destroyed first.
        PhysicsWorld World;
        std::unique_ptr<Scene> Stage;
        std::vector<Transform*> Units;
        std::mt19937 Random{5};

        explicit RayField(int colliders)
        {
            PhysicsWorld::SetCurrent(&World);
            Stage = std::make_unique<Scene>("bench");
            std::uniform_real_distribution<float> across(-60.0f, 60.0f);
            std::uniform_real_distribution<float> size(0.5f, 2.5f);
            for (int i = 0; i < colliders; ++i)
            {
                GameObject& object = Stage->CreateObject("thing");
                object.GetTransform().LocalPosition = {across(Random), 0.0f, across(Random)};
                // Every tenth object is a unit: 34 of 337 colliders, 540 of 5,400.
                if (i % 10 == 0)
                {
                    object.AddComponent<Rigidbody>().IsKinematic = true;
                    object.AddComponent<SphereCollider>().Center = {0, 0.5f, 0};
                    Units.push_back(&object.GetTransform());
                }
                else
                {
                    auto& box = object.AddComponent<BoxCollider>();
                    box.Size = glm::vec3(size(Random));
                    box.IsTrigger = i % 3 == 0;
                }
            }
            World.Step();
            // Cleared so that the next RayField can be built with its own world; RayCost sets it
            // again.
            PhysicsWorld::SetCurrent(nullptr);
        }

        // Microseconds per ray over `rays` rays.
        double RayCost(int rays)
        {
            PhysicsWorld::SetCurrent(&World);
            std::uniform_real_distribution<float> across(-60.0f, 60.0f);
            std::int64_t hits = 0;
            const auto start = std::chrono::steady_clock::now();
            for (int r = 0; r < rays; ++r)
            {
                // Takes the units in turn: with 34 of them, ray 1 moves 20 to 33 and then 0 to 5.
                // The number moved is 20 at both sizes, so the difference in cost comes from the
                // collider count. Moving them is included in the time per ray.
                for (int u = 0; u < 20; ++u)
                    Units[static_cast<std::size_t>(r * 20 + u) % Units.size()]->LocalPosition = {across(Random), 0.0f, across(Random)};
                const glm::vec3 target(across(Random), 0.0f, across(Random));
                const glm::vec3 eye = target + glm::vec3(0, 30, -20);
                hits += World.Raycast(eye, target - eye).has_value();
            }
            // Using the count keeps the compiler from discarding the rays as unused work.
            benchmark::DoNotOptimize(hits);
            PhysicsWorld::SetCurrent(nullptr);
            return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / rays;
        }
    };

    // One camera ray at 337 and at 5,400 colliders, in the same run.
    void BM_RayCostByColliders(benchmark::State& state)
    {
        RayField small(337), large(5400);
        double us337 = 0.0, us5400 = 0.0;
        int runs = 0;
        for (auto _ : state)
        {
            // Both sizes are timed in each iteration, so a change in machine speed affects them
            // alike and the ratio stays meaningful.
            us337 += small.RayCost(500);
            us5400 += large.RayCost(500);
            ++runs;
        }
        state.counters["us_337"] = us337 / runs;
        state.counters["us_5400"] = us5400 / runs;
        // Both totals cover the same number of runs, so their ratio equals that of the averages.
        state.counters["x5400:337"] = us5400 / us337;
    }
}

BENCHMARK(BM_PhysicsStepSphereUnits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepCapsuleUnits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsSyncIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsRaycast)->Unit(benchmark::kMicrosecond);
// Three iterations give 1,500 rays per size; the time shown for an iteration covers both fields,
// so the counters hold the cost per ray.
BENCHMARK(BM_RayCostByColliders)->Unit(benchmark::kMillisecond)->Iterations(3);
