// Reports the game's state entries to the publisher analytics service. It runs before the
// state handlers, so the NextLevelState that a restart enters in the same frame goes unreported.
#pragma once

#include "ecs/Filter.h"
#include "ecs/Systems.h"
#include "flow/states/GameStates.h"

namespace Modules::Vardok
{
    class PelmoraAnalyticsEventDispatcher final : public Ecs::IRunSystem
    {
        template <typename State>
        using Entered = Ecs::Filter<Ecs::Inc<State, EventGroup::StateEnter>>;

        Entered<EventGroup::NextLevelState>* _nextLevelEnter = nullptr;
        Entered<EventGroup::GamePlayState>* _gamePlayEnter = nullptr;
        Entered<EventGroup::RoundCompletedState>* _roundCompletedEnter = nullptr;
        Entered<EventGroup::RoundFailedState>* _roundFailedEnter = nullptr;
        Entered<EventGroup::RestartRoundState>* _roundRestartedEnter = nullptr;

    public:
        void Inject(Ecs::Injector& in) override
        {
            in(_nextLevelEnter, _gamePlayEnter, _roundCompletedEnter, _roundFailedEnter, _roundRestartedEnter);
        }
        // Level numbers are reported from 1 (the stored one counts from 0).
        void Run() override;
    };
}
