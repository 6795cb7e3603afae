// Particle cost per frame: 100 effects of 40 live particles each (a busy street fight),
// simulated by the registry.
#include <benchmark/benchmark.h>

#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystems.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace
{
    using namespace Engine;

    // Steps looping effects through a shared registry at a fixed 60 frames a second. The registry
    // is made current before the scene creates its effects, and the inner block destroys the scene
    // before the registry is cleared.
    constexpr int EffectCount = 100;
    constexpr float FrameDelta = 1.0f / 60.0f;

    void SteppingBusyEffects(benchmark::State& state)
    {
        // A fixed seed, set before any effect plays, keeps the random sequence the same between
        // runs.
        Random::Seed(7);
        ParticleSystems registry;
        ParticleSystems::SetCurrent(&registry);
        {
            Scene scene("bench");
            for (int i = 0; i < EffectCount; ++i)
            {
                auto& system = scene.CreateObject("fx").AddComponent<ParticleSystem>();
                system.GetTransform().LocalPosition = {static_cast<float>(i), 9.23f, 0.0f};
                system.Loop = true;
                // The burst fills the effect to its cap of 40 at once, and 40 a second with a
                // lifetime of 1 s replaces what dies.
                system.BurstCount = 40;
                system.RateOverTime = 40.0f;
                system.Lifetime = 1.0f;
                system.MaxParticles = 40;
                system.Gravity = 9.0f;
                system.Drag = 1.0f;
                system.ColorOverLife = {{0.0f, Colors::White}, {1.0f, Colors::Clear}};
                system.Shape = ParticleShape::Cone;
                system.Radius = 0.5f;
                system.Play();
            }
            for (auto _ : state)
                registry.Step(FrameDelta);
            // Read inside the block, while the effects still exist.
            state.counters["particles"] = static_cast<double>(registry.ParticleCount());
        }
        ParticleSystems::SetCurrent(nullptr);
    }
    BENCHMARK(SteppingBusyEffects)->Unit(benchmark::kMicrosecond);
}
