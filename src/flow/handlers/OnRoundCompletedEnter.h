// Round won: the round-completed screen, the reward paid to the player and the level number
// advanced and saved (before the next NextLevelState entry reads it).
#pragma once

#include "currency/WalletsFacade.h"
#include "ecs/Filter.h"
#include "ecs/Systems.h"
#include "flow/states/GameStates.h"

namespace Modules::Vardok::EventHandlers
{
    class OnRoundCompletedEnter final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<EventGroup::RoundCompletedState, EventGroup::StateEnter>>* _signal = nullptr;
        Ecs::World* _world = nullptr;
        Currency::WalletsFacade* _wallets = nullptr;

    public:
        void Inject(Ecs::Injector& in) override { in(_signal, _world, _wallets); }
        void Run() override;
    };
}
