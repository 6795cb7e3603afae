// Fails the round as soon as, while playing, no player is left: RoundFailedState and a
// failure pulse.
#pragma once

#include "ecs/Filter.h"
#include "ecs/Systems.h"
#include "flow/states/GameStates.h"
#include "gameplay/unit/Player.h"

namespace Modules::Vardok
{
    class RoundFailedTracker final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<EventGroup::GamePlayState>>* _gameplay = nullptr;
        Ecs::Filter<Ecs::Inc<Player::Components::Player>>* _player = nullptr;
        Ecs::World* _world = nullptr;

    public:
        void Inject(Ecs::Injector& in) override { in(_gameplay, _player, _world); }
        // The entry ends GamePlayState in the same frame, so it fires once per round.
        void Run() override;
    };
}
