// Turns the engine's primary pointer button into the down, hold and up screen signals.
#pragma once

#include "ecs/Filter.h"
#include "ecs/Systems.h"
#include "input/taps/TapSignals.h"

namespace Modules::UserInput
{
    class TapTrackerSystem final : public Ecs::IRunSystem
    {
    public:
        void Inject(Ecs::Injector& in) override { in(_up, _down, _ecsWorld, _filter); }
        void Run() override;

    private:
        Ecs::Filter<Ecs::Inc<OnScreenTapUp>>* _up = nullptr;
        Ecs::Filter<Ecs::Inc<OnScreenTapDown>>* _down = nullptr;
        Ecs::World* _ecsWorld = nullptr;
        Ecs::Filter<Ecs::Inc<OnScreenHold>>* _filter = nullptr;
    };
}
