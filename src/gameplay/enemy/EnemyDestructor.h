// Takes a destroyed enemy out of play: agent off, attack zone hidden, death effects, pose
// frozen, and the Enemy marker gone (the entity and its object stay with the level).
#pragma once

#include "ecs/Ecs.h"
#include "gameplay/progression/DestroySignal.h"
#include "gameplay/unit/Enemy.h"
#include "gameplay/unit/UnitAnimator.h"
#include "gameplay/weapon/FieldOfView.h"

namespace Modules::Vardok::Enemy::Systems
{
    class EnemyDestructor final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<Components::Enemy, Vardok::Components::DestroySignal>>* _filter = nullptr;

    public:
        void Inject(Ecs::Injector& in) override { in(_filter); }

        void Run() override
        {
            for (int i : *_filter)
            {
                const Components::Enemy& enemy = _filter->Get1(i);
                if (enemy.Agent)
                    enemy.Agent->SetEnabled(false);
                if (enemy.Fov)
                    enemy.Fov->Owner().SetActive(false);
                if (enemy.Animator)
                {
                    enemy.Animator->Death();
                    enemy.Animator->Stop();
                }
                _filter->GetEntity(i).Del<Components::Enemy>();
            }
        }
    };
}
