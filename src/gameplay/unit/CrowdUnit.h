// The crowd unit marker: its agent, its animator (bool parameter "run") and the effect
// played where it dies. Crowd units carry level 0 and no Unit marker.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Ptr.h"

namespace Modules::Vardok::Crowd::Components
{
    struct CrowdUnit
    {
        Engine::Ptr<Engine::NavMeshAgent> Agent;
        Engine::Ptr<Engine::Animator> Animator;
        Engine::Ptr<Engine::ParticleSystem> OnDeath;
    };
}
