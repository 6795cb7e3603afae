// Plays the crowd's run animation while its agent moves.
#pragma once

#include <glm/glm.hpp>

#include "ecs/Ecs.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "gameplay/unit/CrowdUnit.h"

namespace Modules::Vardok::Crowd::Systems
{
    // Copies each agent's motion into its animator's run flag on every run, keeping nothing
    // between frames. A unit lacking either part is skipped, and a destroyed one drops out once
    // its CrowdUnit is removed.
    class CrowdUnitMoveEffector final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<Components::CrowdUnit>>* _unit = nullptr;

    public:
        // The crowd animator's bool parameter.
        static constexpr int RunHash = Engine::Animator::StringToHash("run");

        void Inject(Ecs::Injector& in) override { in(_unit); }

        void Run() override
        {
            for (int i : *_unit)
            {
                const Components::CrowdUnit& crowd = _unit->Get1(i);
                if (!crowd.Agent || !crowd.Animator)
                    continue;
                const glm::vec3 velocity = crowd.Agent->Velocity();
                // The squared length is enough for a test against zero: (0.3, 0, 0.4) gives 0.25
                // and sets the flag, and only a zero result clears it.
                crowd.Animator->SetBool(RunHash, glm::dot(velocity, velocity) > 0.0f);
            }
        }
    };
}
