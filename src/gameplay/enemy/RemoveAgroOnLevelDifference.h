// Enemies give up targets that have outgrown them (not the player taken as fallback), as
// long as something other than fighting units is left to choose instead.
#pragma once

#include "ecs/Ecs.h"
#include "gameplay/enemy/Targeted.h"
#include "gameplay/progression/DestructionTags.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/progression/Unit.h"

namespace Modules::Vardok::Enemy::Systems
{
    class RemoveAgroOnLevelDifference final : public Ecs::IRunSystem
    {
        using UnitProgression = Progression::Components::Progression;

        Ecs::Filter<Ecs::Inc<Components::Targeted, UnitProgression>>* _enemy = nullptr;
        Ecs::Filter<Ecs::Inc<Vardok::Components::DestructibleTag>, Ecs::Exc<Unit::Components::Unit>>* _canBeTarget = nullptr;

    public:
        void Inject(Ecs::Injector& in) override { in(_enemy, _canBeTarget); }

        void Run() override
        {
            if (_enemy->IsEmpty() || _canBeTarget->IsEmpty())
                return;
            for (int i : *_enemy)
            {
                const Components::Targeted& targeted = _enemy->Get1(i);
                if (targeted.IgnoreLevel)
                    continue;
                // A target destroyed and paid for (or gone) counts as level 0: the chase drops it.
                const Ecs::Entity target = targeted.TargetEntity;
                const int targetLevel = target.Has<UnitProgression>() ? target.Get<UnitProgression>().Level : 0;
                if (_enemy->Get2(i).Level < targetLevel)
                    _enemy->GetEntity(i).Del<Components::Targeted>();
            }
        }
    };
}
