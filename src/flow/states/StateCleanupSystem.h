// On entry into a state, destroys every state entity that was not entered this frame.
#pragma once

#include "ecs/Filter.h"
#include "ecs/Systems.h"
#include "flow/states/GameStates.h"

namespace Modules::EventGroup
{
    class StateCleanupSystem final : public Ecs::IRunSystem
    {
    public:
        void Inject(Ecs::Injector& in) override { in(_prevState, _cleanSignal); }
        void Run() override
        {
            if (_cleanSignal->IsEmpty())
                return;
            for (int i : *_prevState)
                _prevState->GetEntity(i).Destroy();
        }

    private:
        Ecs::Filter<Ecs::Inc<GameState>, Ecs::Exc<StateEnter>>* _prevState = nullptr;
        Ecs::Filter<Ecs::Inc<StateEnter>>* _cleanSignal = nullptr;
    };
}
