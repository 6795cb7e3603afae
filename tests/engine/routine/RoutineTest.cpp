// Timed routines: when they run and resume, and when they stop for good.
#include <stdexcept>

#include "engine/core/Log.h"

#include "RoutineFixture.h"

namespace
{
    using namespace Engine;
    using namespace RoutineTest;

    using RoutineTiming = RoutineFixture;
    using RoutineLifetime = RoutineFixture;

    // Marks one tick per pass and waits for a step after each, then marks the end. A count of 3
    // gives ticks at the start and in the next two steps and the end in the third. A count of 0
    // reaches the end without waiting at all.
    Routine Frames(RoutineFixture& f, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            f.Mark("tick");
            co_await NextFrame();
        }
        f.Mark("end");
    }

    // The second wait begins while the scheduler is resuming the first, which is the case the
    // timing test needs.
    Routine TwoWaits(RoutineFixture& f, float seconds)
    {
        co_await WaitForSeconds(seconds);
        f.Mark("first");
        co_await WaitForSeconds(seconds);
        f.Mark("second");
    }

    // Waits on the scaled delta, so a time scale of 0 holds it still.
    Routine GameWait(RoutineFixture& f, float seconds)
    {
        co_await WaitForSeconds(seconds);
        f.Mark("game");
    }

    // The counterpart of GameWait that waits on the real delta and so ignores the time scale.
    Routine RealWait(RoutineFixture& f, float seconds)
    {
        co_await WaitForSecondsRealtime(seconds);
        f.Mark("real");
    }

    // Never finishes by itself. The guard is a local of the routine, so the flag turns true only
    // when the suspended routine is freed, which lets a test tell being freed from merely not
    // being resumed.
    Routine Guarded(RoutineFixture& f, bool& freed)
    {
        FreedFlag guard{&freed};
        while (true)
        {
            co_await NextFrame();
            f.Mark("resumed");
        }
    }

    TEST_F(RoutineTiming, StartRunsAtOnceUpToTheFirstWaitAndNextFrameResumesAtEachStep)
    {
        const RoutineHandle h = Scheduler.Start(Probe, Frames(*this, 3));
        // The event carries step 0: the body ran inside Start, before any step.
        EXPECT_EQ(Events, (std::vector<Event>{{"tick", 0}}));
        EXPECT_TRUE(Scheduler.IsRunning(h));
        Step(5);
        // Steps 1 and 2 bring the remaining ticks and step 3 leaves the loop. Steps 4 and 5 add
        // nothing, since the routine is over.
        EXPECT_EQ(Events, (std::vector<Event>{{"tick", 0}, {"tick", 1}, {"tick", 2}, {"end", 3}}));
        EXPECT_FALSE(Scheduler.IsRunning(h));
    }

    TEST_F(RoutineTiming, AWaitBegunInsideAStepCountsFromTheNextStep)
    {
        Scheduler.Start(Probe, TwoWaits(*this, 0.1f));
        Step(20);
        // 0.1 s is six steps. The second wait starts in step 6 and does not count that step's
        // delta, so it ends in step 12.
        EXPECT_EQ(Events, (std::vector<Event>{{"first", 6}, {"second", 12}}));
    }

    TEST_F(RoutineTiming, GameSecondsStandStillAtTimeScaleZeroRealSecondsDoNot)
    {
        Scheduler.Start(Probe, GameWait(*this, 0.5f));
        Scheduler.Start(Probe, RealWait(*this, 0.5f));
        // 40 steps with a scaled delta of 0. The real wait of 0.5 s ends in step 30 and the game
        // wait makes no progress.
        Step(40, 0.0f);
        EXPECT_EQ(Events, (std::vector<Event>{{"real", 30}}));
        Step(30, 1.0f);
        // The game wait needs 30 steps at scale 1 and starts counting at step 41, so it ends in
        // step 70.
        EXPECT_EQ(Events, (std::vector<Event>{{"real", 30}, {"game", 70}}));
    }

    TEST_F(RoutineTiming, ZeroWaitResumesAtTheNextStepAndNoWaitEndsInsideStart)
    {
        const RoutineHandle h = Scheduler.Start(Probe, GameWait(*this, 0.0f));
        EXPECT_TRUE(Events.empty()) << "a wait of 0 still waits for the next step";
        Step();
        EXPECT_EQ(Events, (std::vector<Event>{{"game", 1}}));
        EXPECT_FALSE(Scheduler.IsRunning(h));
        // A count of 0 means no wait, so the routine has already finished when Start returns and
        // its handle never reads as running. Its event carries step 1, as no further step has been
        // made.
        const RoutineHandle done = Scheduler.Start(Probe, Frames(*this, 0));
        EXPECT_FALSE(Scheduler.IsRunning(done));
        EXPECT_EQ(Events.back(), (Event{"end", 1}));
    }

    // Calls Start from inside a step, while the scheduler is busy resuming this very routine.
    Routine Starter(RoutineFixture& f)
    {
        co_await NextFrame();
        f.Scheduler.Start(f.Probe, Frames(f, 1));
    }

    TEST_F(RoutineTiming, RoutineStartedFromARoutineRunsAtOnceAndResumesAtTheNextStep)
    {
        Scheduler.Start(Probe, Starter(*this));
        Step(3);
        // Step 1 resumes Starter, and the new routine ticks at once within that step. Its
        // NextFrame must not be met by the same step, so the end comes in step 2.
        EXPECT_EQ(Events, (std::vector<Event>{{"tick", 1}, {"end", 2}}));
    }

    TEST_F(RoutineLifetime, StoppedRoutineNeverResumesAndIsFreedAtOnce)
    {
        bool freed = false;
        const RoutineHandle h = Scheduler.Start(Probe, Guarded(*this, freed));
        Step(2);
        Scheduler.Stop(h);
        // The routine is suspended when it is stopped, so it is freed inside Stop, with no further
        // step needed.
        EXPECT_TRUE(freed);
        EXPECT_FALSE(Scheduler.IsRunning(h));
        Step(3);
        EXPECT_EQ(Events, (std::vector<Event>{{"resumed", 1}, {"resumed", 2}}));
        // Stopping a routine that is already gone, or an empty handle, must do nothing. No
        // expectation follows: getting through both calls is the check.
        Scheduler.Stop(h);
        Scheduler.Stop({});
    }

    TEST_F(RoutineLifetime, StopAllStopsOnlyThatOwnersRoutines)
    {
        Host& other = World.CreateObject("other").AddComponent<Host>();
        bool mineFreed = false;
        bool otherFreed = false;
        Scheduler.Start(Probe, Guarded(*this, mineFreed));
        const RoutineHandle kept = Scheduler.Start(other, Guarded(*this, otherFreed));
        // Both routines run the same code and differ only in their owner, so the owner alone
        // decides which one stops.
        Scheduler.StopAll(Probe);
        EXPECT_TRUE(mineFreed);
        EXPECT_FALSE(otherFreed);
        EXPECT_TRUE(Scheduler.IsRunning(kept));
    }

    TEST_F(RoutineLifetime, RoutineOfADestroyedOwnerNeverResumes)
    {
        bool freed = false;
        Scheduler.Start(Probe, Guarded(*this, freed));
        Step();
        // The owner goes between two steps. The flag is read only after further steps, so the test
        // leaves open whether the routine is freed at once or in the next step.
        Destroy(Object.Self());
        Step(3);
        EXPECT_TRUE(freed);
        EXPECT_EQ(Events, (std::vector<Event>{{"resumed", 1}}));
    }

    TEST_F(RoutineLifetime, InactiveObjectStopsItsRoutinesForGoodButADisabledComponentDoesNot)
    {
        GameObject& second = World.CreateObject("second");
        Host& disabled = second.AddComponent<Host>();
        bool freed = false;
        Scheduler.Start(Probe, Guarded(*this, freed));
        const RoutineHandle h = Scheduler.Start(disabled, Frames(*this, 3));
        // The disabled component's routine must run its full course, with ticks in steps 0, 1 and
        // 2 and the end in step 3, as if nothing had happened.
        disabled.SetEnabled(false);
        Object.SetActive(false);
        Step();
        // One step has passed while the object was inactive. Making it active again must not bring
        // the routine back, so no resumed event appears in the five steps that follow.
        Object.SetActive(true);
        Step(5);
        EXPECT_TRUE(freed);
        EXPECT_EQ(Events, (std::vector<Event>{{"tick", 0}, {"tick", 1}, {"tick", 2}, {"end", 3}}));
        EXPECT_FALSE(Scheduler.IsRunning(h));
    }

    TEST_F(RoutineLifetime, StartOnAnInactiveObjectIsRefused)
    {
        ScopedLogCapture log;
        Object.SetActive(false);
        const RoutineHandle h = Scheduler.Start(Probe, Frames(*this, 1));
        // A refused start returns a handle that tests false. The body has not run either: Frames
        // would otherwise have marked a tick at step 0.
        EXPECT_FALSE(h);
        EXPECT_TRUE(Events.empty());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "inactive"));
    }

    // Destroys its owner from inside its own body. The code up to the next wait still runs, and
    // since the owner is then gone the routine is not resumed after it.
    Routine DestroyOwnObject(RoutineFixture& f, Host& self, float lifeTime)
    {
        co_await WaitForSeconds(lifeTime);
        Destroy(self.Owner().Self());
        ++self.Touched;  // still safe: the object is freed once the step is over
        f.Mark("destroyed");
        co_await NextFrame();
        f.Mark("never");
    }

    TEST_F(RoutineLifetime, RoutineDestroyingItsOwnObjectRunsOnToItsNextWaitThenEnds)
    {
        // The check after the steps goes through this Ptr, because the object behind the fixture's
        // Object and Probe references is gone by then.
        Ptr<GameObject> object = Object.Self();
        const RoutineHandle h = Scheduler.Start(Probe, DestroyOwnObject(*this, Probe, 0.1f));
        Step(10);
        EXPECT_FALSE(object);
        EXPECT_FALSE(Scheduler.IsRunning(h));
        EXPECT_EQ(Events, (std::vector<Event>{{"destroyed", 6}}));
    }

    // Takes its own handle by reference, because the handle does not exist yet when the routine is
    // created. The first wait matters: it lets Start return and the caller store the handle before
    // it is read here.
    Routine StopSelf(RoutineFixture& f, RoutineHandle& self)
    {
        co_await NextFrame();
        f.Scheduler.Stop(self);
        f.Mark("after stop");
        co_await NextFrame();
        f.Mark("never");
    }

    TEST_F(RoutineLifetime, RoutineStoppingItselfRunsOnToItsNextWaitOnly)
    {
        RoutineHandle self;
        // Start runs the routine only to its first wait, so self is assigned before step 1 resumes
        // the routine and reads it.
        self = Scheduler.Start(Probe, StopSelf(*this, self));
        Step(4);
        // Stop cannot cut off code that is running. The routine goes on to its next wait and ends
        // there, so the second mark is missing.
        EXPECT_EQ(Events, (std::vector<Event>{{"after stop", 1}}));
        EXPECT_FALSE(Scheduler.IsRunning(self));
    }

    Routine Throws(RoutineFixture& f)
    {
        co_await NextFrame();
        f.Mark("before");
        throw std::runtime_error("broken switcher");
    }

    TEST_F(RoutineLifetime, ExceptionEndsTheRoutineWithALoggedError)
    {
        ScopedLogCapture log;
        const RoutineHandle h = Scheduler.Start(Probe, Throws(*this));
        // The exception is thrown in step 1 and must not leave Step, or the test would fail here.
        // The other two steps show that nothing is resumed after it.
        Step(3);
        EXPECT_FALSE(Scheduler.IsRunning(h));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "broken switcher"));
        // The fixture's object is named owner, so the logged error is expected to name it beside
        // the exception's text.
        EXPECT_TRUE(log.Contains(LogLevel::Error, "owner"));
        EXPECT_EQ(Events, (std::vector<Event>{{"before", 1}}));
    }

    TEST_F(RoutineLifetime, DestroyingTheSchedulerFreesItsRoutines)
    {
        bool freed = false;
        {
            // A scheduler of its own, destroyed at the end of the block while the routine is still
            // suspended in its endless loop.
            Routines local;
            local.Start(Probe, Guarded(*this, freed));
        }
        EXPECT_TRUE(freed);
    }
}
