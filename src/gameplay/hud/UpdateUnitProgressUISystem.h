// Refreshes the labels of the units whose points changed this frame; a level change also
// sets the level shown and floats the label by the level difference to the player.
#pragma once

#include "ecs/Ecs.h"
#include "gameplay/hud/UnitProgressionUI.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/progression/ProgressionSignals.h"
#include "gameplay/unit/Player.h"

namespace Modules::Vardok::UI::Systems
{
    class UpdateUnitProgressUISystem final : public Ecs::IRunSystem
    {
        using Progression = Progression::Components::Progression;
        Ecs::Filter<Ecs::Inc<SceneComponents::UnitProgressionUIView, Progression, Vardok::Progression::Components::RecalculateLevelSignal>>*
            _progression = nullptr;
        Ecs::Filter<Ecs::Inc<Player::Components::Player, Progression>>* _player = nullptr;

    public:
        // Height of the label per level above the player's.
        static constexpr float HeightPerLevel = 2.0f;

        void Inject(Ecs::Injector& in) override { in(_progression, _player); }

        void Run() override
        {
            for (int i : *_progression)
            {
                SceneComponents::UnitProgressionUI* label = _progression->Get1(i).View.Get();
                if (!label)
                    continue;
                const Progression& unit = _progression->Get2(i);
                label->SetProgression(unit.Progress);
                if (!_progression->GetEntity(i).Has<Vardok::Progression::Components::LevelChangedSignal>())
                    continue;
                label->SetLevel(unit.Level);
                for (int p : *_player)
                    label->GetTransform().LocalPosition =
                        glm::vec3(0.0f, static_cast<float>(unit.Level - _player->Get2(p).Level) * HeightPerLevel, 0.0f);
            }
        }
    };
}
