// A scene and a particle registry of the test's own, made current while the test runs.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystems.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ParticleTest
{
    class ParticleFixture : public ::testing::Test
    {
    protected:
        ParticleFixture() { Engine::ParticleSystems::SetCurrent(&Registry); }
        ~ParticleFixture() override
        {
            Scene.DestroyAll();
            Engine::ParticleSystems::SetCurrent(nullptr);
        }

        Engine::ParticleSystem& MakeSystem(const std::string& name = "Effect")
        {
            return Scene.CreateObject(name).AddComponent<Engine::ParticleSystem>();
        }

        // Steps the registry `frames` times by dt.
        void Run(int frames, float dt = 0.1f)
        {
            for (int i = 0; i < frames; ++i)
                Registry.Step(dt);
        }

        Engine::ParticleSystems Registry;
        Engine::Scene Scene{"Particles"};
    };
}
