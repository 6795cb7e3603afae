// A restart becomes a NextLevelState entry at once, with the same level number; the restart
// state never outlives the frame it was entered in.
#pragma once

#include "ecs/Filter.h"
#include "ecs/Systems.h"
#include "flow/states/GameStates.h"
#include "flow/states/StateFactory.h"

namespace Modules::Vardok::EventHandlers
{
    class OnRestartRoundEnter final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<EventGroup::RestartRoundState, EventGroup::StateEnter>>* _signal = nullptr;
        Ecs::World* _world = nullptr;

    public:
        void Inject(Ecs::Injector& in) override { in(_signal, _world); }
        // Runs after StateCleanupSystem, so it removes the restart entity itself.
        void Run() override
        {
            if (_signal->IsEmpty())
                return;
            EventGroup::StateFactory::CreateState<EventGroup::NextLevelState>(*_world);
            for (int i : *_signal)
                _signal->GetEntity(i).Destroy();
        }
    };
}
