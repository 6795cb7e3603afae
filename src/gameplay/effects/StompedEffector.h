// Plays the stomp of every unit that crushed something by touch this frame.
#pragma once

#include "ecs/Ecs.h"
#include "gameplay/unit/CombatSignals.h"
#include "gameplay/unit/Enemy.h"
#include "gameplay/unit/Player.h"
#include "gameplay/unit/UnitAnimator.h"

namespace Modules::Vardok::Unit::Systems
{
    // Turns StompedSignal into a Stomp call on the unit's animator, for players first and then for
    // enemies. It reads the signals without deleting them, so they remain for whatever runs next.
    class StompedEffector final : public Ecs::IRunSystem
    {
        // Two filters are needed because the animator is held in a different component for each
        // kind of unit.
        Ecs::Filter<Ecs::Inc<Player::Components::Player, Components::StompedSignal>>* _player = nullptr;
        Ecs::Filter<Ecs::Inc<Enemy::Components::Enemy, Components::StompedSignal>>* _enemy = nullptr;

    public:
        void Inject(Ecs::Injector& in) override { in(_player, _enemy); }

        void Run() override
        {
            for (int i : *_player)
                if (const auto& animator = _player->Get1(i).Animator)
                    animator->Stomp();
            for (int i : *_enemy)
                if (const auto& animator = _enemy->Get1(i).Animator)
                    animator->Stomp();
        }
    };
}
