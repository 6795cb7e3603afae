// Delayed calls by name: the step they fire in, cancelling, and their owners' lifetime.
#include "RoutineFixture.h"

namespace
{
    using namespace Engine;
    using namespace RoutineTest;

    using InvokeTest = RoutineFixture;

    TEST_F(InvokeTest, FiresOnceInTheFirstStepThatReachesItsDelay)
    {
        // Scheduled before the first step: 53 steps of 1/60 s make 0.8833 s, 54 make 0.9 s.
        Scheduler.Invoke(Probe, "LoadGame", [this] { Mark("LoadGame"); }, 0.89f);
        // After 53 steps the call must still be pending, so a call that fires a step early is
        // caught here and not only by the event list below.
        Step(53);
        EXPECT_TRUE(Scheduler.IsInvoking(Probe, "LoadGame"));
        EXPECT_TRUE(Events.empty());
        // This runs steps 54 to 100. The call fires in step 54, and the 46 steps after it would
        // expose a second firing.
        Step(47);
        EXPECT_EQ(Events, (std::vector<Event>{{"LoadGame", 54}}));
        EXPECT_FALSE(Scheduler.IsInvoking(Probe, "LoadGame"));
    }

    TEST_F(InvokeTest, ScheduledDuringAStepCountsFromTheNextStep)
    {
        // outer is due after 0.1 s, which is six steps of 1/60 s. It schedules inner from inside
        // step 6, and the time of that step must not count towards inner, so inner fires in step
        // 12 and not in step 11.
        Scheduler.Invoke(Probe, "outer", [this] {
            Mark("outer");
            Scheduler.Invoke(Probe, "inner", [this] { Mark("inner"); }, 0.1f);
        }, 0.1f);
        Step(20);
        EXPECT_EQ(Events, (std::vector<Event>{{"outer", 6}, {"inner", 12}}));
    }

    TEST_F(InvokeTest, ACallMayScheduleItselfAgain)
    {
        // The lambda captures itself by reference, so the local must stay alive until the last
        // tick has run inside Step below.
        std::function<void()> repeat = [this, &repeat] {
            Mark("tick");
            // Mark has already added this tick, so the size is 1, then 2, then 3. The first two
            // ticks schedule another call and the third does not.
            if (Events.size() < 3)
                Scheduler.Invoke(Probe, "Tick", repeat, 0.05f);
            // The call that is running no longer counts as pending. IsInvoking is true here only
            // if the line above scheduled a new one.
            EXPECT_EQ(Scheduler.IsInvoking(Probe, "Tick"), Events.size() < 3);
        };
        Scheduler.Invoke(Probe, "Tick", repeat, 0.05f);
        Step(20);
        EXPECT_EQ(Events, (std::vector<Event>{{"tick", 3}, {"tick", 6}, {"tick", 9}}));
    }

    TEST_F(InvokeTest, CancelByNameOrForTheWholeOwner)
    {
        // A second owner with a call of the same name shows that a name is looked up per owner:
        // cancelling A on Probe leaves A on other alone.
        Host& other = World.CreateObject("other").AddComponent<Host>();
        Scheduler.Invoke(Probe, "A", [this] { Mark("A"); }, 0.1f);
        Scheduler.Invoke(Probe, "B", [this] { Mark("B"); }, 0.1f);
        Scheduler.Invoke(other, "A", [this] { Mark("other A"); }, 0.1f);
        Scheduler.CancelInvoke(Probe, "A");
        EXPECT_FALSE(Scheduler.IsInvoking(Probe, "A"));
        EXPECT_TRUE(Scheduler.IsInvoking(Probe, "B"));
        EXPECT_TRUE(Scheduler.IsInvoking(other, "A"));
        Step(10);
        EXPECT_EQ(Events, (std::vector<Event>{{"B", 6}, {"other A", 6}}));

        // Both names are free again, A because it was cancelled and B because it fired, so each
        // can be scheduled anew.
        Scheduler.Invoke(Probe, "A", [this] { Mark("A again"); }, 0.1f);
        Scheduler.Invoke(Probe, "B", [this] { Mark("B again"); }, 0.1f);
        // Without a name, the cancel drops both of Probe's calls, and the event count stays at the
        // two from the first half.
        Scheduler.CancelInvoke(Probe);
        Step(10);
        EXPECT_EQ(Events.size(), 2u);
    }

    TEST_F(InvokeTest, UnscaledCallsRunAtTimeScaleZero)
    {
        Scheduler.Invoke(Probe, "real", [this] { Mark("real"); }, 0.2f, true);
        Scheduler.Invoke(Probe, "game", [this] { Mark("game"); }, 0.2f);
        // Each step passes a scaled delta of 0 and a real delta of 1/60 s. The unscaled call
        // gathers 0.2 s in 12 steps, while the other gathers nothing and is still pending after
        // 30.
        Step(30, 0.0f);
        EXPECT_EQ(Events, (std::vector<Event>{{"real", 12}}));
        EXPECT_TRUE(Scheduler.IsInvoking(Probe, "game"));
    }

    TEST_F(InvokeTest, InactiveOwnersStillGetTheirCallsDestroyedOnesDoNot)
    {
        Host& doomed = World.CreateObject("doomed").AddComponent<Host>();
        Scheduler.Invoke(Probe, "kept", [this] { Mark("kept"); }, 0.1f);
        Scheduler.Invoke(doomed, "dropped", [this] { Mark("dropped"); }, 0.1f);
        // Deactivating the owner leaves its delayed call alive. Routines differ: they stop when
        // their object goes inactive.
        Object.SetActive(false);
        // The owner goes before the first step, so its call is dropped although its delay would
        // have run out in step 6 like that of the kept one.
        Destroy(doomed.Owner().Self());
        Step(10);
        EXPECT_EQ(Events, (std::vector<Event>{{"kept", 6}}));
    }
}
