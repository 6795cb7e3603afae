// Frame-exact timing of tweens, delays, sequences and delayed calls at 1/60 s steps.
#include <cmath>

#include "TweenFixture.h"

namespace
{
    using namespace Engine;
    using namespace TweenTest;

    using TweenTimingTest = TweenFixture;

    TEST_F(TweenTimingTest, TweenStartsAtTheNextStepAndEndsExactlyOnItsEndValue)
    {
        Transform& t = Make("mover").GetTransform();
        Scheduler.LocalMove(t, {10.0f, 0.0f, 0.0f}, 0.2f)
            .OnStart(Mark("start"))
            .OnUpdate(Mark("update"))
            .OnComplete(Mark("complete"));
        EXPECT_EQ(t.LocalPosition.x, 0.0f) << "nothing moves before the first step";

        Step();
        // Default ease OutQuad at 1/12 of the way.
        const float p = FrameDelta / 0.2f;
        // After one step p is 1/12, so x is 10 * (1 - (11/12)^2), about 1.597.
        EXPECT_NEAR(t.LocalPosition.x, 10.0f * (1.0f - (1.0f - p) * (1.0f - p)), 1e-4f);

        // This brings the count to 11 of 12 steps, the last moment at which the value must still
        // fall short of the end.
        Step(10);
        EXPECT_LT(t.LocalPosition.x, 10.0f);
        EXPECT_EQ(CountOf("complete"), 0);
        Step();
        // Compared exactly: the last step has to yield the end value itself, not a rounded
        // interpolation.
        EXPECT_EQ(t.LocalPosition, glm::vec3(10.0f, 0.0f, 0.0f));
        EXPECT_EQ(FrameOf("start"), 1);
        // The final step fires an update as well as the completion.
        EXPECT_EQ(CountOf("update"), 12);
        EXPECT_EQ(FrameOf("complete"), 12);

        Step(5);
        EXPECT_EQ(CountOf("complete"), 1);
        EXPECT_EQ(Scheduler.Count(), 0u);
    }

    TEST_F(TweenTimingTest, DelayPostponesStartAndEnd)
    {
        Transform& t = Make("mover").GetTransform();
        ValueTween<glm::vec3> tween =
            Scheduler.Scale(t, 2.0f, 0.1f).SetDelay(0.1f).OnStart(Mark("start")).OnComplete(Mark("complete"));
        // Five steps make 0.083 s, just short of the 0.1 s delay.
        Step(5);
        EXPECT_EQ(t.LocalScale, glm::vec3(1.0f)) << "still waiting";
        EXPECT_FALSE(tween.IsStarted());
        // Elapsed time includes the time spent in the delay.
        EXPECT_NEAR(tween.Elapsed(), 5.0f / 60.0f, 1e-6f);
        Step(7);
        // The delay is used up at step 6 and the 0.1 s of movement ends at step 12, so delay and
        // duration add up.
        EXPECT_EQ(FrameOf("start"), 6);
        EXPECT_EQ(FrameOf("complete"), 12);
        EXPECT_EQ(t.LocalScale, glm::vec3(2.0f));
        // A finished tween still reports that it started, but it is no longer active.
        EXPECT_TRUE(tween.IsStarted());
        EXPECT_FALSE(tween.IsActive());
    }

    TEST_F(TweenTimingTest, EveryEaseLandsExactlyOnTheEndValue)
    {
        for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic, Ease::OutBack,
                          Ease::InOutBack, Ease::InSine})
        {
            Transform& t = Make("mover").GetTransform();
            // Start and end values are awkward decimals on purpose: start + (end - start) may
            // round to something other than the end, which the exact comparison would catch.
            t.LocalPosition = {0.3f, 0.7f, -1.1f};
            Scheduler.LocalMove(t, {1.234567f, -9.87f, 3.3333f}, 0.25f).SetEase(ease);
            // 0.25 s is exactly 15 steps, with none to spare.
            Step(15);
            EXPECT_EQ(t.LocalPosition, glm::vec3(1.234567f, -9.87f, 3.3333f)) << static_cast<int>(ease);
        }
    }

    TEST_F(TweenTimingTest, TweenCreatedInACallbackStartsAtTheFollowingStep)
    {
        Transform& t = Make("mover").GetTransform();
        Scheduler.Scale(t, 2.0f, 0.1f).OnComplete([&] {
            // Mark returns a callback, and the second pair of parentheses calls it at once.
            Mark("first done")();
            Scheduler.Scale(t, 3.0f, 0.1f).OnStart(Mark("second start")).OnComplete(Mark("second done"));
        });
        Step(12);
        // The first tween ends at step 6. The one created in its callback does not run in that
        // step; it takes steps 7 to 12.
        EXPECT_EQ(Events, (std::vector<Event>{{"first done", 6}, {"second start", 7}, {"second done", 12}}));
        EXPECT_EQ(t.LocalScale, glm::vec3(3.0f));
    }

    TEST_F(TweenTimingTest, ScaledTweensStandStillAtTimeScaleZeroWhileUnscaledOnesRun)
    {
        Transform& scaled = Make("scaled").GetTransform();
        Transform& real = Make("real").GetTransform();
        Scheduler.Scale(scaled, 2.0f, 0.2f);
        // SetUpdate(true) puts the tween on unscaled time, as the last argument of DelayedCall
        // does below.
        Scheduler.Scale(real, 2.0f, 0.2f).SetUpdate(true).OnComplete(Mark("real done"));
        Scheduler.DelayedCall(0.1f, Mark("real call"), true);
        Scheduler.DelayedCall(0.1f, Mark("game call"));
        // The scaled delta is 0 for all 30 steps while the unscaled one stays at 1/60 s.
        Step(30, 0.0f);
        EXPECT_EQ(scaled.LocalScale, glm::vec3(1.0f));
        EXPECT_EQ(real.LocalScale, glm::vec3(2.0f));
        EXPECT_EQ(Events, (std::vector<Event>{{"real call", 6}, {"real done", 12}}));
        Step(6);
        // The scaled call gathered no time during the first 30 steps, so it needs 6 normal ones
        // for its 0.1 s.
        EXPECT_EQ(FrameOf("game call"), 36);
    }

    TEST_F(TweenTimingTest, DelayedCallFiresOnceInTheStepItsDelayIsReached)
    {
        // 53 steps of 1/60 s make 0.8833 s, 54 make 0.9 s: the first to reach 0.89 s is the 54th.
        Scheduler.DelayedCall(0.89f, Mark("load"));
        Step(100);
        EXPECT_EQ(Events, (std::vector<Event>{{"load", 54}}));
    }

    // Each case builds a sequence; the events name the step (from 1) each callback fires in.
    struct SequenceCase
    {
        const char* Name;
        // Receives the world too, so a case can create objects and tweens. The "complete" event is
        // added by the test, not by the builder.
        std::function<void(TweenWorld&, Sequence&)> Build;
        std::vector<Event> Expected;
        // Last, so that only cases with an unusual step length need to give it.
        float Delta = FrameDelta;
    };

    // A new object on each call, so tweens that overlap in time do not write to the same
    // transform.
    Transform& Fresh(TweenWorld& f) { return f.Make("item").GetTransform(); }

    // An event belongs to the first step whose end reaches its time: 0.3 s is step 18, 0.7 s is
    // step 42, and time 0 is step 1.
    const SequenceCase SequenceCases[] = {
        {"a callback first fires in the first step",
         [](TweenWorld& f, Sequence& s) { s.AppendCallback(f.Mark("a")); },
         {{"a", 1}, {"complete", 1}}},
        {"strike: callback, interval, callback, interval, completion",
         [](TweenWorld& f, Sequence& s)
         { s.AppendCallback(f.Mark("hit on")).AppendInterval(0.3f).AppendCallback(f.Mark("hit off")).AppendInterval(0.4f); },
         {{"hit on", 1}, {"hit off", 18}, {"complete", 42}}},
        {"stomp: start, callback, 1 s, callback",
         [](TweenWorld& f, Sequence& s)
         { s.OnStart(f.Mark("start")).AppendCallback(f.Mark("stomp")).AppendInterval(1.0f).AppendCallback(f.Mark("restore")); },
         {{"start", 1}, {"stomp", 1}, {"restore", 60}, {"complete", 60}}},
        {"join runs beside the last item; append waits for the longer one",
         [](TweenWorld& f, Sequence& s)
         {
             // Both tweens start at 0. The callback waits for the longer one, 0.5 s or step 30,
             // not for the one ending at step 12.
             s.Append(f.Scheduler.Scale(Fresh(f), 2.0f, 0.2f).OnComplete(f.Mark("short")))
                 .Join(f.Scheduler.Scale(Fresh(f), 2.0f, 0.5f).OnComplete(f.Mark("long")))
                 .AppendCallback(f.Mark("after"));
         },
         {{"short", 12}, {"long", 30}, {"after", 30}, {"complete", 30}}},
        {"teleport: start, grow, interval, callback, interval, callback, shrink",
         [](TweenWorld& f, Sequence& s)
         {
             // One object serves both tweens, which do not overlap. The times add up to 0.4, 0.5,
             // 1.1 and 1.8 s, which gives steps 24, 30, 66 and 108.
             Transform& hole = Fresh(f);
             s.OnStart(f.Mark("start"))
                 .Append(f.Scheduler.Scale(hole, {3.2f, 1.0f, 3.2f}, 0.4f).OnComplete(f.Mark("grown")))
                 .AppendInterval(0.1f)
                 .AppendCallback(f.Mark("teleport"))
                 .AppendInterval(0.6f)
                 .AppendCallback(f.Mark("in play"))
                 .Append(f.Scheduler.Scale(hole, 0.01f, 0.7f).OnComplete(f.Mark("shrunk")));
         },
         {{"start", 1}, {"grown", 24}, {"teleport", 30}, {"in play", 66}, {"shrunk", 108}, {"complete", 108}}},
        {"insert places items at given times",
         [](TweenWorld& f, Sequence& s)
         {
             // Inserted items use times from the start of the sequence: 0.1 + 0.1 s ends at step
             // 12 and 0.25 s is step 15. Neither moves the end at 0.5 s.
             s.Append(f.Scheduler.Scale(Fresh(f), 2.0f, 0.5f).OnComplete(f.Mark("long")))
                 .InsertCallback(0.25f, f.Mark("quarter"))
                 .Insert(0.1f, f.Scheduler.Scale(Fresh(f), 2.0f, 0.1f).OnComplete(f.Mark("inserted")));
         },
         {{"inserted", 12}, {"quarter", 15}, {"long", 30}, {"complete", 30}}},
        {"prepend pushes everything later",
         [](TweenWorld& f, Sequence& s)
         { s.AppendCallback(f.Mark("a")).AppendInterval(0.1f).PrependInterval(0.2f).AppendCallback(f.Mark("b")); },
         {{"a", 12}, {"b", 18}, {"complete", 18}}},
        {"a sequence delay postpones its start",
         [](TweenWorld& f, Sequence& s) { s.SetDelay(0.5f).OnStart(f.Mark("start")).AppendCallback(f.Mark("a")); },
         {{"start", 30}, {"a", 30}, {"complete", 30}}},
        {"a nested tween's delay is part of its place",
         [](TweenWorld& f, Sequence& s)
         {
             // The slot is 0.2 s long, delay included, so the following callback comes at step 12
             // and not at step 6.
             s.Append(f.Scheduler.Scale(Fresh(f), 2.0f, 0.1f).SetDelay(0.1f).OnStart(f.Mark("s")).OnComplete(f.Mark("e")))
                 .AppendCallback(f.Mark("after"));
         },
         {{"s", 6}, {"e", 12}, {"after", 12}, {"complete", 12}}},
        {"a sequence inside a sequence",
         [](TweenWorld& f, Sequence& s)
         {
             // The inner sequence starts at 0 in the outer one. Its callback falls on its very end
             // at 0.1 s, and "b" follows in the same step.
             Sequence inner = f.Scheduler.NewSequence();
             inner.AppendInterval(0.1f).AppendCallback(f.Mark("inner"));
             s.AppendCallback(f.Mark("a")).Append(inner).AppendCallback(f.Mark("b"));
         },
         {{"a", 1}, {"inner", 6}, {"b", 6}, {"complete", 6}}},
        {"one long step still fires events in time order",
         [](TweenWorld& f, Sequence& s)
         {
             // A single step of 1 s passes everything at once. Events still come sorted by time,
             // not by insertion, and the two at 0.3 s keep the order in which they were added.
             s.Append(f.Scheduler.Scale(Fresh(f), 2.0f, 0.8f).OnComplete(f.Mark("tween end")))
                 .InsertCallback(0.6f, f.Mark("at 0.6"))
                 .InsertCallback(0.3f, f.Mark("at 0.3"))
                 .InsertCallback(0.3f, f.Mark("also at 0.3"));
         },
         {{"at 0.3", 1}, {"also at 0.3", 1}, {"at 0.6", 1}, {"tween end", 1}, {"complete", 1}},
         1.0f},
        {"intervals summing to a boundary reached a few ns short of it",
         [](TweenWorld& f, Sequence& s) { s.AppendInterval(0.3f).AppendCallback(f.Mark("a")); },
         {{"a", 3}, {"complete", 3}},
         0.1f},
    };

    TEST(SequenceTimingTest, CallbacksFireInTheStepTheirTimeIsReachedInOrder)
    {
        for (const SequenceCase& c : SequenceCases)
        {
            // A new world for each case resets the frame counter, the events and the scheduler.
            TweenWorld f;
            Sequence s = f.Scheduler.NewSequence();
            c.Build(f, s);
            s.OnComplete(f.Mark("complete"));
            // The longest case needs 108 steps. The limit turns a sequence that never ends into a
            // failed comparison instead of a hang.
            for (int i = 0; i < 200 && s.IsActive(); ++i)
                f.Step(1, 1.0f, c.Delta);
            EXPECT_EQ(f.Events, c.Expected) << c.Name;
        }
    }

    TEST_F(TweenTimingTest, SequenceChildrenStartFromTheValuesFoundWhenReached)
    {
        Transform& t = Make("mover").GetTransform();
        Sequence s = Scheduler.NewSequence();
        s.Append(Scheduler.LocalMove(t, {5.0f, 0.0f, 0.0f}, 0.1f))
            .Append(Scheduler.LocalMove(t, {0.0f, 2.0f, 0.0f}, 0.1f).SetRelative());
        // One step of 0.5 s runs through both 0.1 s moves. The relative move must start from the
        // {5, 0, 0} left by the first; a start value taken at creation would end at {0, 2, 0}.
        Step(1, 1.0f, 0.5f);
        EXPECT_EQ(t.LocalPosition, glm::vec3(5.0f, 2.0f, 0.0f));
    }
}
