// The player's level rising: the level-up sound, the "LEVEL UP!" burst on the gameplay
// screen and a ring spreading from the player's feet. The first level a player is seen with
// (its first recalculation after spawn) is only noted.
#pragma once

#include <memory>

#include "ecs/Ecs.h"
#include "gameplay/feedback/FeedbackConfig.h"
#include "gameplay/hud/LevelUpBurstUI.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/progression/ProgressionSignals.h"
#include "gameplay/unit/Player.h"
#include "view/hub/ObjectView.h"

namespace Modules::Vardok::Feedback::Components
{
    // The player's level as the feedback last saw it.
    struct LevelUpSeen
    {
        int Level = 0;
    };
}

namespace Modules::Vardok::Feedback::Systems
{
    class LevelUpEffector final : public Ecs::IRunSystem
    {
        using Progression = Vardok::Progression::Components::Progression;
        Ecs::Filter<Ecs::Inc<Player::Components::Player, Progression, Vardok::Progression::Components::LevelChangedSignal>>*
            _signal = nullptr;
        Ecs::Filter<Ecs::Inc<UI::SceneComponents::LevelUpBurstView>>* _burst = nullptr;
        std::shared_ptr<const Data::FeedbackConfig> _config;

    public:
        explicit LevelUpEffector(std::shared_ptr<const Data::FeedbackConfig> config) : _config(std::move(config)) {}

        void Inject(Ecs::Injector& in) override { in(_signal, _burst); }
        void Run() override;

    private:
        void SpawnRing(Ecs::Entity player, float scale) const;
    };
}
