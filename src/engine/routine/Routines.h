// The routine scheduler: timed routines started on components, and delayed calls by name.
// One process-wide instance is current; tests make their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ptr.h"

namespace Engine
{
    struct RoutineHandle
    {
        std::uint64_t Id = 0;

        explicit operator bool() const { return Id != 0; }
        friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
    };

    // Timing (see docs/engine/tween.md). Start runs the routine at once, up to its first
    // co_await. A wait (or a delayed call) begun outside a Step counts from the next Step,
    // with that Step's whole delta; one begun during a Step counts from the Step after.
    // WaitForSeconds(s) ends in the Step where the summed scaled deltas reach s,
    // WaitForSecondsRealtime(s) likewise with unscaled deltas, NextFrame in the first Step
    // it counts in. Routines resume in the order they were started, then delayed calls fire
    // in the order they were scheduled.
    //
    // Lifetime: a routine ends without resuming (its frame and locals freed) when its owner
    // component is destroyed or the owner's object is inactive in the hierarchy at a Step;
    // disabling the component alone does not stop it. Reactivating the object does not bring
    // it back. So routines outlive a scene change only when their owner does. Delayed calls
    // are dropped only when the owner is destroyed; they still fire for an inactive object.
    class Routines
    {
    public:
        Routines() = default;
        // Frees every routine without resuming it; pending delayed calls are dropped.
        ~Routines();
        Routines(const Routines&) = delete;
        Routines& operator=(const Routines&) = delete;

        // The scheduler engine code and the frame loop use.
        [[nodiscard]] static Routines& Current();
        // @warning A null scheduler puts back the process default; a scheduler that is
        // destroyed while current does the same.
        static void SetCurrent(Routines* routines);

        // Runs `routine` for `owner` now, up to its first wait. Returns an empty handle (and
        // logs a warning) when the owner's object is inactive or the routine is empty.
        RoutineHandle Start(Component& owner, Routine routine);
        // Ends the routine without resuming it again; safe on a finished or empty handle.
        // A routine that stops itself runs on to its next co_await, which never returns.
        void Stop(RoutineHandle handle);
        void StopAll(const Component& owner);
        [[nodiscard]] bool IsRunning(RoutineHandle handle) const;

        // Calls `call` once after `delaySeconds` (real seconds when unscaled), filed under
        // `methodName` on `owner` for CancelInvoke and IsInvoking. The call is off the books
        // before it runs, so it may schedule itself again.
        void Invoke(Component& owner, std::string methodName, std::function<void()> call, float delaySeconds,
                    bool unscaled = false);
        void CancelInvoke(const Component& owner, const std::string& methodName);
        void CancelInvoke(const Component& owner);
        [[nodiscard]] bool IsInvoking(const Component& owner, const std::string& methodName) const;

        // The frame loop calls this once a frame, before the tweens.
        // @warning Calling it from a routine or a delayed call is refused with an error.
        void Step(float scaledDelta, float unscaledDelta);
        // Steps begun so far (the one in progress included).
        [[nodiscard]] std::uint64_t StepsBegun() const { return _steps; }

    private:
        struct Running
        {
            std::uint64_t Id = 0;
            Ptr<Component> Owner;
            Routine::Handle Frame;  // null once finished
            bool Resuming = false;
            bool StopRequested = false;
        };
        struct Invocation
        {
            Ptr<Component> Owner;
            std::string Name;
            std::function<void()> Call;
            double Delay = 0.0;
            double Elapsed = 0.0;
            std::uint64_t FromStep = 0;
            bool Unscaled = false;
            bool Done = false;
        };

        [[nodiscard]] static bool CanRun(const Running& routine);
        [[nodiscard]] bool Due(Detail::RoutineWait& wait, double scaled, double unscaled) const;
        void Resume(std::size_t index);
        void Finish(std::size_t index);
        // Finish now, or once the routine suspends if it is running.
        void Request(std::size_t index);
        [[nodiscard]] static bool Matches(const Invocation& call, const Component& owner);

        std::vector<Running> _routines;
        std::vector<Invocation> _invocations;
        std::uint64_t _steps = 0;
        int _busy = 0;  // a Step or a resumption is in progress
    };
}
