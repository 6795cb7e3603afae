// What a routine can co_await. See Routines.h for the step each wait ends in.
#pragma once

#include "engine/routine/Routine.h"

namespace Engine
{
    namespace Detail
    {
        // Records the wait on the routine; the scheduler checks it at each Step.
        void BeginWait(Routine::promise_type& promise, RoutineWait::Kind kind, float seconds);

        template <RoutineWait::Kind K>
        struct TimedWait
        {
            explicit TimedWait(float seconds) : Seconds(seconds) {}
            float Seconds;

            [[nodiscard]] bool await_ready() const noexcept { return false; }
            void await_suspend(Routine::Handle routine) const { BeginWait(routine.promise(), K, Seconds); }
            void await_resume() const noexcept {}
        };
    }

    // Seconds of scaled game time (stands still while the time scale is 0).
    using WaitForSeconds = Detail::TimedWait<Detail::RoutineWait::Kind::GameTime>;
    // Seconds of real time, whatever the time scale.
    using WaitForSecondsRealtime = Detail::TimedWait<Detail::RoutineWait::Kind::RealTime>;

    // Until the next Step (never the one in progress).
    struct NextFrame
    {
        [[nodiscard]] bool await_ready() const noexcept { return false; }
        void await_suspend(Routine::Handle routine) const
        {
            Detail::BeginWait(routine.promise(), Detail::RoutineWait::Kind::Step, 0.0f);
        }
        void await_resume() const noexcept {}
    };
}
