// Collision step of a busy level: 1,000 static prop triggers, 300 moving units (kinematic
// bodies) and 50 moving attack-zone trigger boxes, with enter/exit diffing and delivery.
#include <benchmark/benchmark.h>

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

    struct ContactCounter : Component
    {
        static inline std::int64_t Enters = 0;
        static inline std::int64_t Exits = 0;
        void OnTriggerEnter(Collider&) override { ++Enters; }
        void OnTriggerExit(Collider&) override { ++Exits; }
    };

    struct Mover
    {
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
                if (i < 50)
                {
                    GameObject& fov = unit.CreateChild("fov");
                    fov.GetTransform().LocalPosition = {0, 0.2f, 1.0f};
                    auto& zone = fov.AddComponent<BoxCollider>();
                    zone.IsTrigger = true;
                    zone.Center = {0, 2, 1.5f};
                    zone.Size = {1.5f, 5, 3};
                    fov.AddComponent<ContactCounter>();
                }
                Movers.push_back({&unit.GetTransform(), {across(random), across(random)}, size(random) * 4.0f,
                                  size(random) * 0.5f, turn(random)});
            }
            Move(0.0f);
            World.Step();
        }

        ~Level()
        {
            Stage.reset();
            PhysicsWorld::SetCurrent(nullptr);
        }

        void Move(float dt)
        {
            Time += dt;
            for (const Mover& m : Movers)
            {
                const float a = m.Phase + Time * m.Speed;
                m.Target->LocalPosition = {m.Centre.x + std::cos(a) * m.Radius, 0, m.Centre.y + std::sin(a) * m.Radius};
                m.Target->LocalRotation = glm::angleAxis(-a, glm::vec3(0, 1, 0));
            }
        }
    };

    void RunSteps(benchmark::State& state, bool capsules)
    {
        Level level(capsules);
        ContactCounter::Enters = ContactCounter::Exits = 0;
        std::int64_t steps = 0;
        for (auto _ : state)
        {
            level.Move(0.02f);
            level.World.Step();
            ++steps;
        }
        state.counters["contacts"] = double(level.World.ContactCount());
        state.counters["enters/step"] = double(ContactCounter::Enters) / double(std::max<std::int64_t>(steps, 1));
        state.counters["exits/step"] = double(ContactCounter::Exits) / double(std::max<std::int64_t>(steps, 1));
    }

    void BM_PhysicsStepSphereUnits(benchmark::State& state) { RunSteps(state, false); }
    void BM_PhysicsStepCapsuleUnits(benchmark::State& state) { RunSteps(state, true); }

    // The pose pass alone over the same 1,350 colliders when nothing moved.
    void BM_PhysicsSyncIdle(benchmark::State& state)
    {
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
            const glm::vec3 eye = target + glm::vec3(0, 30, -20);
            hits += level.World.Raycast(eye, target - eye).has_value();
        }
        state.counters["hit rate"] = benchmark::Counter(double(hits), benchmark::Counter::kAvgIterations);
    }
}

BENCHMARK(BM_PhysicsStepSphereUnits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepCapsuleUnits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsSyncIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsRaycast)->Unit(benchmark::kMicrosecond);
