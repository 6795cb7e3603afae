// Reshapes a unit's attack zone when its level changes (also once at spawn).
#pragma once

#include "ecs/Ecs.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/progression/ProgressionSignals.h"
#include "gameplay/weapon/FOV.h"
#include "gameplay/weapon/FieldOfView.h"

namespace Modules::Vardok::Weapon::Systems
{
    // Passes the config row for a unit's current level to its attack zone whenever the entity
    // carries LevelChangedSignal, and leaves the signal in place.
    class FOVUpdater final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<Components::FOV, Progression::Components::Progression, Progression::Components::LevelChangedSignal>>* _signal =
            nullptr;

    public:
        void Inject(Ecs::Injector& in) override { in(_signal); }

        void Run() override
        {
            for (int i : *_signal)
            {
                const Components::FOV& fov = _signal->Get1(i);
                // Either pointer may be empty, and such a unit keeps its present zone. Levels
                // outside the table are clamped by GetConfigByLevel.
                if (fov.FieldOfView && fov.Config)
                    fov.FieldOfView->UpdateFOV(fov.Config->GetConfigByLevel(_signal->Get2(i).Level));
            }
        }
    };
}
