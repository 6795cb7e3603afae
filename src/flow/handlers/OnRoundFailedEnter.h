// Round lost: the round-failed screen.
#pragma once

#include "ecs/Filter.h"
#include "ecs/Systems.h"
#include "flow/handlers/ScreenRequest.h"
#include "flow/states/GameStates.h"

namespace Modules::Vardok::EventHandlers
{
    // Turns the entry into RoundFailedState into a single screen request; it leaves the wallet and
    // the level number alone, so the next NextLevelState entry asks for the same level and clears
    // the unpaid reward.
    class OnRoundFailedEnter final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<EventGroup::RoundFailedState, EventGroup::StateEnter>>* _signal = nullptr;
        Ecs::World* _world = nullptr;

    public:
        void Inject(Ecs::Injector& in) override { in(_signal, _world); }
        void Run() override
        {
            if (!_signal->IsEmpty())
                ShowMainScreen(*_world, UI::MainScreens::RoundFailed);
        }
    };
}
