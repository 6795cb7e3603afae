// Completes the round once, while playing, no enemy is left and no enemy wave is pending for
// more than the grace period: win pose, RoundCompletedState, a success pulse.
#pragma once

#include "ecs/Filter.h"
#include "ecs/Systems.h"
#include "flow/states/GameStates.h"
#include "flow/trackers/EndSleeper.h"
#include "gameplay/enemy/AdditionalSpawn.h"
#include "gameplay/unit/Enemy.h"
#include "gameplay/unit/Player.h"
#include "root/time/TimeService.h"

namespace Modules::Vardok
{
    class RoundCompletedTracker final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<EventGroup::GamePlayState>>* _gameplay = nullptr;
        Ecs::Filter<Ecs::Inc<Enemy::Components::AdditionalSpawn>>* _spawn = nullptr;
        Ecs::Filter<Ecs::Inc<Enemy::Components::Enemy>>* _enemy = nullptr;
        Ecs::Filter<Ecs::Inc<Player::Components::Player>>* _player = nullptr;
        Ecs::Filter<Ecs::Inc<Components::EndSleeper>>* _sleeper = nullptr;
        Ecs::World* _world = nullptr;
        Utils::TimeService* _time = nullptr;

    public:
        // Seconds the conditions must have held, counted from the first frame they held
        // (exactly this long does not complete).
        static constexpr float GracePeriod = 1.2f;

        void Inject(Ecs::Injector& in) override { in(_gameplay, _spawn, _enemy, _player, _sleeper, _world, _time); }
        // The sleeper is made in the first frame the conditions hold, so a round never
        // completes in that frame; it is not reset when they stop holding.
        void Run() override;
    };
}
