// Cool-downs and timed destruction counted down with the frame delta.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/Pipeline.h"
#include "utils/timers/WaitTimer.h"
#include "utils/timers/WaitTimerSystem.h"

using namespace Modules::Utils;

namespace
{
    // The timer tests give an entity a time, step a small pipeline by a fixed delta and count the
    // frames until the timer or the entity is gone. Marker is the second component in those tests:
    // an entity that loses its last component is destroyed, so without Marker the removal of a
    // timer could not be told from the destruction of its entity.
    struct Marker
    {
        int Value = 1;
    };
    constexpr float Dt = 0.25f;  // exact in binary, so sums are exact

    struct Case
    {
        const char* Name;
        float Time;
        int FramesUntilGone;  // frame (1-based) in whose pass the timer ends
    };
    // With a step of 0.25, a time of 0.5 falls to 0.25 and then to 0, and ends in frame 2; 0.5001
    // has about 0.0001 left there and needs frame 3. NaN must end at once, although a plain "less
    // than or equal to zero" test is false for it.
    const Case Cases[] = {
        {"zero", 0.0f, 1},
        {"negative", -3.0f, 1},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 1},
        {"reaches exactly zero", 0.5f, 2},
        {"just above two frames", 0.5001f, 3},
    };
}

TEST(Timers, WaitTimerIsRemovedInTheFrameItRunsOutAndEntityStays)
{
    for (const Case& c : Cases)
    {
        TestSupport::Pipeline p;
        p.Add<WaitTimerSystem>();
        p.Init();
        Ecs::Entity e = p.World.NewEntity();
        e.Get<Marker>();
        e.Get<WaitTimer>().RemainingTime = c.Time;
        int frame = 0;
        // The limit of 10 stops a timer that never ends from hanging the test; the frame check
        // below then fails.
        while (e.Has<WaitTimer>() && frame < 10)
        {
            ++frame;
            p.Step(Dt);
        }
        EXPECT_EQ(frame, c.FramesUntilGone) << c.Name;
        EXPECT_TRUE(e.IsAlive()) << c.Name;
    }
}

TEST(Timers, DestroyTagDestroysTheEntityInTheFrameItRunsOut)
{
    for (const Case& c : Cases)
    {
        TestSupport::Pipeline p;
        p.Add<TimedDestructorSystem>();
        p.Init();
        Ecs::Entity e = p.World.NewEntity();
        // The entity must go even though this component is still on it.
        e.Get<Marker>();
        e.Get<DestroyTag>().DestroyTime = c.Time;
        int frame = 0;
        while (e.IsAlive() && frame < 10)
        {
            ++frame;
            p.Step(Dt);
        }
        EXPECT_EQ(frame, c.FramesUntilGone) << c.Name;
    }
}

TEST(Timers, RestartingACoolDownReplacesTheRemainingTime)
{
    TestSupport::Pipeline p;
    p.Add<WaitTimerSystem>();
    p.Init();
    Ecs::Entity e = p.World.NewEntity();
    e.Get<WaitTimer>().RemainingTime = 1.0f;
    p.Step(Dt);
    // Going from 0.75 to 0.5 leaves two steps to run. Had the times been added, 1.25 would need
    // five.
    e.Get<WaitTimer>().RemainingTime = 0.5f;  // the same component, overwritten
    EXPECT_EQ(p.World.ComponentCount(e), 1);
    p.Step(Dt);
    p.Step(Dt);
    EXPECT_FALSE(e.IsAlive()) << "its only component ran out, so the entity went with it";
}

TEST(Timers, TimerStartedEarlierInTheFrameCountsThatFrame)
{
    // Starts a timer from inside the pipeline, once, in its first run.
    struct Starter final : Ecs::IRunSystem
    {
        void Inject(Ecs::Injector& in) override { in(_world); }
        void Run() override
        {
            if (!_started)
            {
                Target = _world->NewEntity();
                Target.Get<Marker>();
                Target.Get<WaitTimer>().RemainingTime = 2 * Dt;
                _started = true;
            }
        }
        Ecs::World* _world = nullptr;
        Ecs::Entity Target;
        bool _started = false;
    };
    TestSupport::Pipeline p;
    // Added before the timer system, so the new timer of 0.5 already loses 0.25 in its first frame
    // and ends in the second. In the opposite order it would last one frame longer.
    auto& starter = p.Add<Starter>();
    p.Add<WaitTimerSystem>();
    p.Init();
    p.Step(Dt);
    EXPECT_TRUE(starter.Target.Has<WaitTimer>());
    p.Step(Dt);
    EXPECT_FALSE(starter.Target.Has<WaitTimer>());
}
