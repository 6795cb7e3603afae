// The routine scheduler: resumption of routines by their waits, delayed calls by name.
#include "engine/routine/Routines.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/HookScope.h"
#include "engine/tween/StepTime.h"

namespace Engine
{
    namespace
    {
        // Null means that no scheduler has been set, and Current() then falls back to the process
        // default. The pointer does not own its target, so the destructor clears it when the
        // current scheduler goes away.
        Routines* current = nullptr;
        // Shared by all schedulers, so a handle from one never matches a routine in another. Start
        // increments before use: the first id is 1, and 0 stays free for the empty handle.
        std::uint64_t lastRoutineId = 0;

        Routines& ProcessDefault()
        {
            static Routines routines;
            return routines;
        }

        // Negative and NaN deltas both fail the comparison and become 0, so a wait's elapsed time
        // never runs backwards.
        double SafeDelta(float delta) { return delta > 0.0f ? delta : 0.0; }

        // An exception_ptr can't be inspected directly, so the exception is thrown again and
        // caught by type. The text is copied into the string before the exception goes away.
        std::string Describe(const std::exception_ptr& error)
        {
            try
            {
                std::rethrow_exception(error);
            }
            catch (const std::exception& e)
            {
                return e.what();
            }
            catch (...)
            {
                return "unknown exception";
            }
        }

        // Counts depth instead of holding a flag because resumptions nest: a routine resumed by
        // Step may Start another. The destructor restores the count even when a delayed call
        // throws out of Step.
        struct Busy
        {
            explicit Busy(int& depth) : Depth(depth) { ++Depth; }
            ~Busy() { --Depth; }
            Busy(const Busy&) = delete;
            Busy& operator=(const Busy&) = delete;
            int& Depth;
        };
    }

    void Detail::BeginWait(Routine::promise_type& promise, RoutineWait::Kind kind, float seconds)
    {
        const double duration = kind == RoutineWait::Kind::Step ? 0.0 : SanitizeDuration(seconds, "Routine wait");
        const std::uint64_t steps = promise.Scheduler ? promise.Scheduler->StepsBegun() : 0;
        // Replaces the whole wait, so Elapsed restarts at 0. A 0.5 s wait begun during step 7 gets
        // FromStep 8; with deltas of 0.3 it holds 0.3 after step 8 and ends in step 9 at 0.6.
        promise.Wait = {kind, duration, 0.0, steps + 1};
    }

    Routines::~Routines()
    {
        if (current == this)
            current = nullptr;
        // The size is read again on each pass, so routines added by a frame's destructors are
        // freed too.
        for (std::size_t i = 0; i < _routines.size(); ++i)
            Finish(i);
    }

    Routines& Routines::Current() { return current ? *current : ProcessDefault(); }

    void Routines::SetCurrent(Routines* routines) { current = routines; }

    // Checked before a routine is resumed and again after it suspends. The component's own enabled
    // flag is left out on purpose: only its lifetime and its object's activity count.
    bool Routines::CanRun(const Running& routine)
    {
        const Component* owner = routine.Owner.Get();
        return owner && owner->Owner().IsAlive() && owner->Owner().ActiveInHierarchy();
    }

    RoutineHandle Routines::Start(Component& owner, Routine routine)
    {
        if (!routine.Valid())
        {
            Log::Warning("Routines::Start: the routine is empty; nothing started");
            return {};
        }
        if (!owner.IsAlive())
        {
            Log::Warning("Routines::Start: the owner component is destroyed; the routine is not started");
            return {};
        }
        if (!owner.Owner().ActiveInHierarchy())
        {
            Log::Warning("Routines::Start: '" + owner.Owner().Name() + "' is inactive; the routine is not started");
            return {};
        }
        // Ownership of the frame passes to the list here; the emptied `routine` parameter then
        // destroys nothing.
        Routine::Handle frame = routine.Release();
        // Must be set before the first resumption, since BeginWait reads the step count through
        // it.
        frame.promise().Scheduler = this;
        const RoutineHandle handle{++lastRoutineId};
        _routines.push_back({handle.Id, PtrOf(&owner), frame});
        HookScope hooks;
        // The routine may already have finished when this returns. Its handle is still non-empty,
        // but IsRunning reports false for it.
        Resume(_routines.size() - 1);
        return handle;
    }

    void Routines::Resume(std::size_t index)
    {
        // The handle is copied out because the list may reallocate while the routine runs.
        const Routine::Handle frame = _routines[index].Frame;
        _routines[index].Resuming = true;
        {
            Busy busy(_busy);
            frame.resume();
        }
        // Read again: the routine may have started others, growing the list.
        Running& routine = _routines[index];
        routine.Resuming = false;
        if (frame.promise().Error)
        {
            const Component* owner = routine.Owner.Get();
            Log::Error("Routine on '" + (owner ? owner->Owner().Name() : std::string("?")) +
                       "' ended by an exception: " + Describe(frame.promise().Error));
        }
        // A routine that threw is also done, as it goes on to its final suspension. CanRun catches
        // one that destroyed or deactivated its own object while running.
        if (frame.done() || routine.StopRequested || !CanRun(routine))
            Finish(index);
    }

    // The entry stays in the list with a null frame, so indices held by callers further up the
    // stack remain valid; Step erases it later.
    void Routines::Finish(std::size_t index)
    {
        // Taken out first: destroying the frame runs the routine's destructors, which may
        // start or stop routines.
        if (const Routine::Handle frame = std::exchange(_routines[index].Frame, {}))
            frame.destroy();
    }

    void Routines::Request(std::size_t index)
    {
        // A coroutine frame must not be destroyed while it executes, so the stop is only noted and
        // Resume carries it out after the routine suspends.
        if (_routines[index].Resuming)
            _routines[index].StopRequested = true;
        else
            Finish(index);
    }

    void Routines::Stop(RoutineHandle handle)
    {
        if (!handle)
            return;
        for (std::size_t i = 0; i < _routines.size(); ++i)
            if (_routines[i].Id == handle.Id && _routines[i].Frame)
            {
                Request(i);
                return;
            }
    }

    void Routines::StopAll(const Component& owner)
    {
        // Only those running now, not any a destructor starts meanwhile.
        const std::size_t count = _routines.size();
        for (std::size_t i = 0; i < count; ++i)
            if (_routines[i].Frame && _routines[i].Owner.Raw() == &owner)
                Request(i);
    }

    bool Routines::IsRunning(RoutineHandle handle) const
    {
        // A routine that has been asked to stop counts as ended, even while it is still running on
        // to its next wait.
        return handle && std::any_of(_routines.begin(), _routines.end(), [&](const Running& r)
                                     { return r.Id == handle.Id && r.Frame && !r.StopRequested; });
    }

    bool Routines::Matches(const Invocation& call, const Component& owner)
    {
        return !call.Done && call.Owner.Raw() == &owner && call.Owner.Alive();
    }

    void Routines::Invoke(Component& owner, std::string methodName, std::function<void()> call, float delaySeconds,
                          bool unscaled)
    {
        if (!call)
        {
            Log::Warning("Routines::Invoke: no call given for '" + methodName + "'; nothing scheduled");
            return;
        }
        if (!owner.IsAlive())
            return;
        _invocations.push_back({PtrOf(&owner), std::move(methodName), std::move(call),
                                SanitizeDuration(delaySeconds, "Invoke delay"), 0.0, _steps + 1, unscaled});
    }

    void Routines::CancelInvoke(const Component& owner, const std::string& methodName)
    {
        for (Invocation& call : _invocations)
            if (Matches(call, owner) && call.Name == methodName)
                call.Done = true;
    }

    void Routines::CancelInvoke(const Component& owner)
    {
        for (Invocation& call : _invocations)
            if (Matches(call, owner))
                call.Done = true;
    }

    bool Routines::IsInvoking(const Component& owner, const std::string& methodName) const
    {
        return std::any_of(_invocations.begin(), _invocations.end(), [&](const Invocation& call)
                           { return Matches(call, owner) && call.Name == methodName; });
    }

    bool Routines::Due(Detail::RoutineWait& wait, double scaled, double unscaled) const
    {
        // Leaves Elapsed untouched, so the delta of the step in which the wait began is not
        // counted.
        if (wait.FromStep > _steps)
            return false;
        switch (wait.What)
        {
        case Detail::RoutineWait::Kind::Step:
            return true;
        case Detail::RoutineWait::Kind::GameTime:
            wait.Elapsed += scaled;
            break;
        case Detail::RoutineWait::Kind::RealTime:
            wait.Elapsed += unscaled;
            break;
        }
        return Reached(wait.Elapsed, wait.Seconds);
    }

    void Routines::Step(float scaledDelta, float unscaledDelta)
    {
        // A nested Step would erase finished entries at its end and shift the indices the outer
        // loops still use.
        if (_busy > 0)
        {
            Log::Error("Routines::Step: called from inside a routine or a delayed call; ignored");
            return;
        }
        Busy busy(_busy);
        // Objects destroyed by routines stay in memory until the step is over, so a routine
        // may go on running after destroying its own object.
        HookScope hooks;
        ++_steps;
        const double scaled = SafeDelta(scaledDelta);
        const double unscaled = SafeDelta(unscaledDelta);

        // Indices: resumed routines may start others (appended, and not due before the next Step).
        for (std::size_t i = 0; i < _routines.size(); ++i)
        {
            if (!_routines[i].Frame)
                continue;
            if (!CanRun(_routines[i]))
                Finish(i);
            else if (Due(_routines[i].Frame.promise().Wait, scaled, unscaled))
                Resume(i);
        }

        for (std::size_t i = 0; i < _invocations.size(); ++i)
        {
            Invocation& call = _invocations[i];
            // A call scheduled by a routine or another call in this step has FromStep one higher,
            // so it is passed over until the next one.
            if (call.Done || call.FromStep > _steps)
                continue;
            if (!call.Owner)
            {
                call.Done = true;
                continue;
            }
            call.Elapsed += call.Unscaled ? unscaled : scaled;
            if (!Reached(call.Elapsed, call.Delay))
                continue;
            // Set before firing because `call` may dangle once the list grows.
            call.Done = true;
            // Moved out: the call may schedule more, growing the list under `call`.
            const std::function<void()> fire = std::move(call.Call);
            fire();
        }

        // Entries are removed only here, after both loops, when no index into either list is in
        // use.
        std::erase_if(_routines, [](const Running& r) { return !r.Frame; });
        std::erase_if(_invocations, [](const Invocation& c) { return c.Done; });
    }
}
