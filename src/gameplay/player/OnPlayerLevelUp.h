// The camera shake is felt only while the player is at level 6 or 7.
#pragma once

#include "ecs/Ecs.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/progression/ProgressionSignals.h"
#include "gameplay/unit/Player.h"
#include "utils/cameras/CameraShake.h"

namespace Modules::Vardok::Player::Systems
{
    // Sets the shared shake amplitude from the player's level, in frames where the player carries
    // a level-change signal. Between signals this system leaves the last amplitude in force.
    class OnPlayerLevelUp final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<Components::Player, Progression::Components::Progression, Progression::Components::LevelChangedSignal>>* _signal =
            nullptr;

    public:
        void Inject(Ecs::Injector& in) override { in(_signal); }

        void Run() override
        {
            for (int i : *_signal)
                Utils::CameraShake::ImpulseAmplitude = ShakeAmplitude(_signal->Get2(i).Level);
        }

        // 0.8 at level 6, 1.0 at level 7, silent otherwise.
        [[nodiscard]] static float ShakeAmplitude(int level)
        {
            switch (level)
            {
            case 6:
                return 0.8f;
            case 7:
                return 1.0f;
            // Zero also clears an earlier amplitude: going from level 7 to 8 drops it from 1.0 to
            // 0.
            default:
                return 0.0f;
            }
        }
    };
}
