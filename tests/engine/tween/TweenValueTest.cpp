// What each kind of tween writes: world and local moves, scales, fades and accessor values;
// "from" and relative options; refused misuse.
#include <cmath>

#include "engine/core/Log.h"

#include "TweenFixture.h"

namespace
{
    using namespace Engine;
    using namespace TweenTest;

    using TweenValueTest = TweenFixture;

    // The parent sits at x = 1 with scale 2, so the world target has to be turned into the
    // parent's space: 5 = 1 + 2 * 2 gives the local x of 2 checked at the end. Writing the target
    // straight into LocalPosition would put the child at world x = 11.
    TEST_F(TweenValueTest, MoveReachesAWorldPositionUnderAMovedParent)
    {
        GameObject& parent = Make("parent");
        parent.GetTransform().LocalPosition = {1.0f, 0.0f, 0.0f};
        parent.GetTransform().LocalScale = glm::vec3(2.0f);
        Transform& child = parent.CreateChild("child").GetTransform();
        Scheduler.Move(child, {5.0f, 1.0f, 0.0f}, 0.1f);
        // Six steps of 1/60 s cover the 0.1 s duration; the other tests count their steps in the
        // same way.
        Step(6);
        const glm::vec3 world = child.Position();
        EXPECT_NEAR(world.x, 5.0f, 1e-5f);
        EXPECT_NEAR(world.y, 1.0f, 1e-5f);
        EXPECT_NEAR(child.LocalPosition.x, 2.0f, 1e-5f);
    }

    TEST_F(TweenValueTest, RelativeLocalMoveAddsItsOffsetToWhereTheObjectStands)
    {
        Transform& t = Make("t").GetTransform();
        t.LocalPosition = {1.0f, 2.0f, 3.0f};
        Scheduler.LocalMove(t, {10.0f, 0.0f, -1.0f}, 0.1f).SetRelative();
        t.LocalPosition.y = 5.0f;  // moved again before the tween starts: the offset applies from here
        Step(6);
        // 1 + 10, 5 + 0 and 3 - 1. The y of 5 shows that the start value is read when the tween
        // first steps, not when it is created.
        EXPECT_EQ(t.LocalPosition, glm::vec3(11.0f, 5.0f, 2.0f));
    }

    TEST_F(TweenValueTest, ScaleAxisChangesOnlyThatAxis)
    {
        Transform& t = Make("prop").GetTransform();
        t.LocalScale = {2.0f, 3.0f, 4.0f};
        Scheduler.ScaleAxis(t, Axis::Y, 0.01f, 0.1f);
        Step(3);
        // Exact comparison on purpose: halfway through, the other two axes must still hold the
        // very values they were given.
        EXPECT_EQ(t.LocalScale.x, 2.0f);
        EXPECT_EQ(t.LocalScale.z, 4.0f);
        EXPECT_GT(t.LocalScale.y, 0.01f);
        Step(3);
        EXPECT_EQ(t.LocalScale, glm::vec3(2.0f, 0.01f, 4.0f));
    }

    TEST_F(TweenValueTest, ScaleFromJumpsAtOnceAndReturnsOverItsDuration)
    {
        Transform& button = Make("button").GetTransform();
        Scheduler.Scale(button, 1.0f, 0.2f).From(glm::vec3(1.1f));
        // No step has run yet, so From itself must write the start value. The 1.0 passed to Scale
        // stays the end value.
        EXPECT_EQ(button.LocalScale, glm::vec3(1.1f));
        Step();
        EXPECT_LT(button.LocalScale.x, 1.1f);
        EXPECT_GT(button.LocalScale.x, 1.0f);
        Step(11);
        EXPECT_EQ(button.LocalScale, glm::vec3(1.0f));
    }

    TEST_F(TweenValueTest, PulseRestartedMidwayStartsAgainFromItsFromValue)
    {
        Transform& button = Make("button").GetTransform();
        const auto pulse = [&] {
            // Without the Kill, the earlier pulse would go on writing the same scale beside the
            // new one.
            Scheduler.Kill(button);
            Scheduler.Scale(button, 1.0f, 0.2f).From(glm::vec3(1.1f));
        };
        pulse();
        Step(5);
        pulse();
        // Five of twelve steps had already shrunk the button, yet the new pulse begins at the full
        // 1.1 and needs all twelve steps again.
        EXPECT_EQ(button.LocalScale, glm::vec3(1.1f));
        Step(12);
        EXPECT_EQ(button.LocalScale, glm::vec3(1.0f));
        EXPECT_EQ(Scheduler.Count(), 0u);
    }

    TEST_F(TweenValueTest, AccessorTweensDriveAnyValue)
    {
        float distance = 20.0f;
        glm::vec4 colour{1.0f};
        // The empty first argument means no target object. The accessor is a getter and setter
        // pair that captures the locals by reference, so they must outlive the stepping.
        Scheduler.To<float>({}, {[&] { return distance; }, [&](float d) { distance = d; }}, 35.0f, 0.2f);
        Scheduler.To<glm::vec4>({}, {[&] { return colour; }, [&](glm::vec4 c) { colour = c; }}, glm::vec4(0.5f), 0.1f)
            .SetEase(Ease::Linear);
        // Three of the six colour steps are half the way, and linear easing makes that 1 - 0.5 *
        // 0.5 = 0.75. The distance keeps its default ease, so only its direction is checked here.
        Step(3);
        EXPECT_NEAR(colour.r, 1.0f - 0.5f * 0.5f, 1e-5f);
        EXPECT_GT(distance, 20.0f);
        Step(9);
        EXPECT_EQ(distance, 35.0f);
        EXPECT_EQ(colour, glm::vec4(0.5f));
    }

    TEST_F(TweenValueTest, FadeWritesTheAlphaThroughItsAccessor)
    {
        Label& label = Make("label").AddComponent<Label>();
        Scheduler.Fade(label, label.AlphaAccess(), 0.0f, 0.25f).SetEase(Ease::Linear);
        // Three of fifteen steps are a fifth of 0.25 s, which takes the alpha from 1 to 0.8.
        Step(3);
        EXPECT_NEAR(label.Alpha, 0.8f, 1e-5f);
        Step(12);
        EXPECT_EQ(label.Alpha, 0.0f);
    }

    TEST_F(TweenValueTest, ZeroAndInvalidDurationsEndInTheFirstStep)
    {
        Transform& t = Make("t").GetTransform();
        ScopedLogCapture log;
        Scheduler.Scale(t, 2.0f, 0.0f).OnComplete(Mark("zero"));
        Scheduler.LocalMove(t, {1.0f, 0.0f, 0.0f}, -1.0f).OnComplete(Mark("negative"));
        Scheduler.ScaleAxis(t, Axis::Z, 5.0f, std::nanf("")).OnComplete(Mark("nan"));
        Step();
        // All three tweens end in the same step and are applied in creation order: Scale sets
        // every axis to 2, then ScaleAxis overwrites z with 5.
        EXPECT_EQ(t.LocalScale, glm::vec3(2.0f, 2.0f, 5.0f));
        EXPECT_EQ(t.LocalPosition.x, 1.0f);
        EXPECT_EQ(Events, (std::vector<Event>{{"zero", 1}, {"negative", 1}, {"nan", 1}}));
        // Three tweens but two warnings: a zero duration is accepted quietly, while the negative
        // and the NaN ones are reported.
        EXPECT_EQ(log.Messages(LogLevel::Warning).size(), 2u);
    }

    TEST_F(TweenValueTest, SequenceRefusesChangesOnceItHasStarted)
    {
        Transform& t = Make("t").GetTransform();
        ScopedLogCapture log;
        Sequence s = Scheduler.NewSequence();
        s.AppendInterval(0.1f);
        Step();
        s.AppendInterval(5.0f).AppendCallback(Mark("late"));
        EXPECT_FLOAT_EQ(s.Duration(), 0.1f);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "started"));

        // A tween that has been stepped already cannot join a new sequence either.
        ValueTween<glm::vec3> running = Scheduler.Scale(t, 2.0f, 1.0f);
        Step();
        Sequence fresh = Scheduler.NewSequence();
        fresh.Append(running);
        EXPECT_FLOAT_EQ(fresh.Duration(), 0.0f);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "already been stepped"));
        // The sequence's 0.1 s is long over after these steps, so "late" would have fired if the
        // callback had been accepted without its interval.
        Step(10);
        EXPECT_TRUE(Events.empty());
    }

    TEST_F(TweenValueTest, ATweenInASequenceCannotBeKilledAlone)
    {
        Transform& t = Make("t").GetTransform();
        ScopedLogCapture log;
        ValueTween<glm::vec3> inner = Scheduler.Scale(t, 2.0f, 0.1f);
        Sequence s = Scheduler.NewSequence();
        s.Append(inner).OnComplete(Mark("done"));
        // The tween's target is t, but once appended it is reached through the sequence, which was
        // given no target; hence nothing is counted as killed.
        EXPECT_EQ(Scheduler.Kill(t), 0) << "Kill matches the sequence's own target only";
        inner.Kill();
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "belongs to a sequence"));
        // The refused Kill leaves the sequence whole: the scale still reaches 2, and "done" is
        // recorded at step 6, when 0.1 s has passed.
        Step(6);
        EXPECT_EQ(t.LocalScale, glm::vec3(2.0f));
        EXPECT_EQ(Events, (std::vector<Event>{{"done", 6}}));
    }

    TEST_F(TweenValueTest, AccessorWithoutSetterIsRefused)
    {
        ScopedLogCapture log;
        ValueTween<float> none = Scheduler.To<float>({}, {[] { return 1.0f; }, nullptr}, 2.0f, 0.1f);
        // A refused tween still yields a handle. Chained calls on it must do no harm and must not
        // register a callback that runs later.
        none.SetEase(Ease::Linear).OnComplete(Mark("never"));
        EXPECT_FALSE(none.IsActive());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "accessor"));
        Step(10);
        EXPECT_TRUE(Events.empty());
    }
}
