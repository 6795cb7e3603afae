// Hides and unbinds the label of a unit destroyed this frame.
#pragma once

#include "ecs/Ecs.h"
#include "engine/scene/GameObject.h"
#include "gameplay/hud/UnitProgressionUI.h"
#include "gameplay/progression/DestroySignal.h"

namespace Modules::Vardok::UI::Systems
{
    // Deactivates the label's object and removes the view component from units carrying
    // DestroySignal. Without that component the unit no longer matches filters that require a
    // label.
    class UnitUIDestructor final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<SceneComponents::UnitProgressionUIView, Vardok::Components::DestroySignal>>* _unit = nullptr;

    public:
        void Inject(Ecs::Injector& in) override { in(_unit); }

        void Run() override
        {
            for (int i : *_unit)
            {
                // The label may already be gone, but the component is removed either way.
                if (SceneComponents::UnitProgressionUI* label = _unit->Get1(i).View.Get())
                    label->Owner().SetActive(false);
                _unit->GetEntity(i).Del<SceneComponents::UnitProgressionUIView>();
            }
        }
    };
}
