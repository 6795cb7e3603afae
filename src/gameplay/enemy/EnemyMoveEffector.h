// Drives the enemies' walk animation from their agents' speed.
#pragma once

#include <glm/geometric.hpp>

#include "ecs/Ecs.h"
#include "gameplay/unit/Enemy.h"
#include "gameplay/unit/UnitAnimator.h"

namespace Modules::Vardok::Enemy::Systems
{
    class EnemyMoveEffector final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<Components::Enemy>>* _filter = nullptr;

    public:
        void Inject(Ecs::Injector& in) override { in(_filter); }

        // Walking is a squared speed above 1 (1 unit per second still counts as standing).
        void Run() override
        {
            for (int i : *_filter)
            {
                const Components::Enemy& enemy = _filter->Get1(i);
                if (!enemy.Agent || !enemy.Animator)
                    continue;
                const glm::vec3 velocity = enemy.Agent->Velocity();
                if (glm::dot(velocity, velocity) > 1.0f)
                    enemy.Animator->MovementStart();
                else
                    enemy.Animator->MovementStop();
            }
        }
    };
}
