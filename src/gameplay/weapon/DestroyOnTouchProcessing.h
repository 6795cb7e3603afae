// The touch rule: a fighting unit that walks into something small enough crushes it.
#pragma once

#include "ecs/Ecs.h"
#include "flow/states/GameStates.h"
#include "gameplay/progression/DestroySignal.h"
#include "gameplay/progression/DestructionTags.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/progression/Unit.h"
#include "gameplay/unit/CombatSignals.h"
#include "view/physics/PhysicsSignals.h"

namespace Modules::Vardok::Weapon::Systems
{
    class DestroyOnTouchProcessing final : public Ecs::IRunSystem
    {
        using Progression = ::Modules::Vardok::Progression::Components::Progression;
        using UnitMarker = Unit::Components::Unit;
        Ecs::Filter<Ecs::Inc<EventGroup::GamePlayState>>* _gameplay = nullptr;
        Ecs::Filter<Ecs::Inc<Vardok::Components::DestructibleTag, UPhysics::Triggered, Progression>, Ecs::Exc<Vardok::Components::IgnoreTag>>*
            _touched = nullptr;

    public:
        void Inject(Ecs::Injector& in) override { in(_gameplay, _touched); }

        void Run() override
        {
            if (_gameplay->IsEmpty())
                return;
            for (int i : *_touched)
            {
                const Ecs::Entity touched = _touched->GetEntity(i);
                const Ecs::Entity toucher = _touched->Get2(i).Other;
                // Only a living fighting unit crushes (Has is false for the null or a dead handle).
                if (!toucher.Has<UnitMarker>() || !toucher.Has<Progression>())
                    continue;
                const Progression& e = _touched->Get3(i);
                const int toucherLevel = toucher.Get<Progression>().Level;
                if (!IsCrushed(e, touched.Has<UnitMarker>(), toucherLevel))
                    continue;
                touched.Get<Vardok::Components::DestroySignal>().Destroyer = toucher;
                toucher.Get<Unit::Components::StompedSignal>();
            }
        }

        // Level-0 things that are no unit, anything two levels below the toucher, and buses
        // under any toucher above level 1.
        [[nodiscard]] static bool IsCrushed(const Progression& touched, bool touchedIsUnit, int toucherLevel)
        {
            if (touched.Level == 0 && !touchedIsUnit)
                return true;
            if (static_cast<float>(touched.Level) + 2.0f <= static_cast<float>(toucherLevel))
                return true;
            return touched.IsBus && toucherLevel > 1;
        }
    };
}
