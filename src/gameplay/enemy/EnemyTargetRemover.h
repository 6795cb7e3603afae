// The drop countdown: an enemy that reached its target gives it up when the countdown runs
// out; a countdown whose target went for another reason is discarded.
#pragma once

#include "ecs/Ecs.h"
#include "gameplay/enemy/RemoveTarget.h"
#include "gameplay/enemy/Targeted.h"
#include "gameplay/unit/Enemy.h"
#include "root/time/TimeService.h"

namespace Modules::Vardok::Enemy::Systems
{
    class EnemyTargetRemover final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<Components::Enemy, Components::Targeted, Components::RemoveTarget>>* _enemy = nullptr;
        Ecs::Filter<Ecs::Inc<Components::RemoveTarget>, Ecs::Exc<Components::Targeted>>* _clear = nullptr;
        Utils::TimeService* _time = nullptr;

    public:
        void Inject(Ecs::Injector& in) override { in(_enemy, _clear, _time); }

        void Run() override
        {
            for (int i : *_enemy)
            {
                Components::RemoveTarget& countdown = _enemy->Get3(i);
                countdown.RemainingTime -= _time->DeltaTime;
                if (countdown.RemainingTime > 0.0f)
                    continue;
                const Ecs::Entity enemy = _enemy->GetEntity(i);
                enemy.Del<Components::Targeted>();
                enemy.Del<Components::RemoveTarget>();
            }
            for (int i : *_clear)
                _clear->GetEntity(i).Del<Components::RemoveTarget>();
        }
    };
}
