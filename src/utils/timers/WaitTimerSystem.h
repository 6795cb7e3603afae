// Counts cool-downs down with the frame delta and removes those that ran out.
#pragma once

#include "ecs/Filter.h"
#include "ecs/Systems.h"
#include "root/time/TimeService.h"
#include "utils/timers/WaitTimer.h"

namespace Modules::Utils
{
    class WaitTimerSystem final : public Ecs::IRunSystem
    {
    public:
        void Inject(Ecs::Injector& in) override { in(_time, _filter); }
        void Run() override
        {
            for (int i : *_filter)
            {
                WaitTimer& timer = _filter->Get1(i);
                timer.RemainingTime -= _time->DeltaTime;
                // Not "<= 0": a time that is not a number has run out too.
                if (!(timer.RemainingTime > 0.0f))
                    _filter->GetEntity(i).Del<WaitTimer>();
            }
        }

    private:
        TimeService* _time = nullptr;
        Ecs::Filter<Ecs::Inc<WaitTimer>>* _filter = nullptr;
    };

    // Counts destruction requests down and destroys the entities whose time ran out.
    class TimedDestructorSystem final : public Ecs::IRunSystem
    {
    public:
        void Inject(Ecs::Injector& in) override { in(_time, _filter); }
        void Run() override
        {
            for (int i : *_filter)
            {
                DestroyTag& tag = _filter->Get1(i);
                tag.DestroyTime -= _time->DeltaTime;
                if (!(tag.DestroyTime > 0.0f))
                    _filter->GetEntity(i).Destroy();
            }
        }

    private:
        TimeService* _time = nullptr;
        Ecs::Filter<Ecs::Inc<DestroyTag>>* _filter = nullptr;
    };
}
