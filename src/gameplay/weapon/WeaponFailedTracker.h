// Marks a strike as failed when anything in the striker's zone is of a higher level.
#pragma once

#include "ecs/Ecs.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/unit/CombatSignals.h"
#include "gameplay/weapon/EntityInRange.h"
#include "gameplay/weapon/WeaponSignals.h"

namespace Modules::Vardok::Weapon::Systems
{
    // Compares the level of each unit that has just started a strike with the levels of everything
    // listed in its zone, and puts FailedSignal on the striker when one of them is higher. A
    // striker is visited only if it carries StartAttackSignal, Progression and EntityInRange
    // together. The signal goes on the striker, not on the stronger entity.
    class WeaponFailedTracker final : public Ecs::IRunSystem
    {
        using Progression = ::Modules::Vardok::Progression::Components::Progression;
        Ecs::Filter<Ecs::Inc<Components::StartAttackSignal, Progression, Components::EntityInRange>>* _signal = nullptr;

    public:
        void Inject(Ecs::Injector& in) override { in(_signal); }

        void Run() override
        {
            for (int i : *_signal)
            {
                const Ecs::Entity striker = _signal->GetEntity(i);
                const int level = _signal->Get2(i).Level;
                Components::EntityInRange& range = _signal->Get3(i);
                range.ClearRefs();
                if (!range.Refs)
                    continue;
                for (const auto& ref : *range.Refs)
                {
                    const Ecs::Entity other = ref->Entity;
                    if (other == striker)
                        continue;
                    // Anything listed counts, destructible or not; no Progression reads as level 0.
                    const int otherLevel = other.Has<Progression>() ? other.Get<Progression>().Level : 0;
                    // The comparison is strict: a level 3 striker fails against level 4 but not
                    // against level 3. The scan goes on after a hit, and further hits ask for the
                    // same tag on the same striker.
                    if (level < otherLevel)
                        striker.Get<Unit::Components::FailedSignal>();
                }
            }
        }
    };
}
