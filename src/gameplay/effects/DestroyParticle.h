// The effect a prop plays where it is destroyed.
#pragma once

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Ptr.h"

namespace Modules::Vardok::Houses::Components
{
    struct DestroyParticle
    {
        Engine::Ptr<Engine::ParticleSystem> Particle;
    };
}
