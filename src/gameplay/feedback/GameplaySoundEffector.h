// The sounds of the player's strike (and of one that meets something bigger), of a hit
// phrase, and of winning or losing the round.
#pragma once

#include <memory>

#include "ecs/Ecs.h"
#include "flow/states/GameStates.h"
#include "gameplay/feedback/FeedbackConfig.h"
#include "gameplay/unit/CombatSignals.h"
#include "gameplay/unit/Player.h"
#include "gameplay/weapon/WeaponSignals.h"
#include "utils/sound/Sound.h"

namespace Modules::Vardok::Feedback::Systems
{
    // Turns gameplay signals and state entries into sounds. Inject fills the five filters, which
    // Run then reads, so it has to come first. Run looks only at whether each filter holds an
    // entity, and takes the matching sound from the shared, read-only config.
    class GameplaySoundEffector final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<Player::Components::Player, Weapon::Components::StartAttackSignal>>* _strike = nullptr;
        Ecs::Filter<Ecs::Inc<Player::Components::Player, Unit::Components::FailedSignal>>* _blocked = nullptr;
        Ecs::Filter<Ecs::Inc<UI::Components::PlayerHittedSignal>>* _hit = nullptr;
        Ecs::Filter<Ecs::Inc<EventGroup::RoundCompletedState, EventGroup::StateEnter>>* _won = nullptr;
        Ecs::Filter<Ecs::Inc<EventGroup::RoundFailedState, EventGroup::StateEnter>>* _lost = nullptr;
        std::shared_ptr<const Data::FeedbackConfig> _config;

    public:
        explicit GameplaySoundEffector(std::shared_ptr<const Data::FeedbackConfig> config) : _config(std::move(config)) {}

        void Inject(Ecs::Injector& in) override { in(_strike, _blocked, _hit, _won, _lost); }

        void Run() override
        {
            // Without a config there are no sounds to name, so the whole pass is skipped.
            if (!_config)
                return;
            // Tested for emptiness, not looped over: three matching entities still give one sound
            // per Run. The five checks are independent, so a strike and a hit phrase can sound in
            // the same pass.
            if (!_strike->IsEmpty())
                SoundService::PlaySound(_config->StrikeSound);
            if (!_blocked->IsEmpty())
                SoundService::PlaySound(_config->BlockedSound);
            if (!_hit->IsEmpty())
                SoundService::PlaySound(_config->HitPhraseSound);
            // Requires StateEnter beside the state, so merely being in the completed state does
            // not play it.
            if (!_won->IsEmpty())
                SoundService::PlaySound(_config->WinSound);
            if (!_lost->IsEmpty())
                SoundService::PlaySound(_config->LoseSound);
        }
    };
}
