// Killing tweens by target, with and without completion, from callbacks, and tweens whose
// objects are destroyed under them.
#include "TweenFixture.h"

namespace
{
    using namespace Engine;
    using namespace TweenTest;

    using TweenKillTest = TweenFixture;

    TEST_F(TweenKillTest, KillWithoutCompletingLeavesTheValueWhereItIs)
    {
        Transform& killed = Make("killed").GetTransform();
        Transform& other = Make("other").GetTransform();
        Scheduler.Scale(killed, 3.0f, 0.2f).OnComplete(Mark("killed done"));
        Scheduler.Scale(other, 3.0f, 0.2f).OnComplete(Mark("other done"));
        // A 0.2 s tween takes 12 steps, so both tweens are cut off or observed well before their
        // end.
        Step(5);
        const glm::vec3 midway = killed.LocalScale;
        EXPECT_EQ(Scheduler.Kill(killed), 1);
        EXPECT_FALSE(Scheduler.IsTweening(killed));
        Step(20);
        EXPECT_EQ(killed.LocalScale, midway);
        EXPECT_EQ(other.LocalScale, glm::vec3(3.0f));
        // Only the surviving tween reports completion; a plain kill does not fire OnComplete.
        EXPECT_EQ(Events, (std::vector<Event>{{"other done", 12}}));
    }

    TEST_F(TweenKillTest, KillWithCompleteJumpsToTheEndAndFiresOnCompleteOnce)
    {
        Transform& t = Make("t").GetTransform();
        Scheduler.Scale(t, 3.0f, 0.2f).OnComplete(Mark("done"));
        // With a delay of 1 s this tween has not begun when the kill comes two steps in, yet it is
        // counted and brought to its end value.
        Scheduler.LocalMove(t, {1.0f, 2.0f, 3.0f}, 0.5f).SetDelay(1.0f);
        Step(2);
        EXPECT_EQ(Scheduler.Kill(t, true), 2);
        EXPECT_EQ(t.LocalScale, glm::vec3(3.0f));
        EXPECT_EQ(t.LocalPosition, glm::vec3(1.0f, 2.0f, 3.0f)) << "a tween still in its delay completes too";
        Step(30);
        // The callback runs inside Kill, while the frame counter still stands at 2, and the 30
        // steps that follow do not fire it again.
        EXPECT_EQ(Events, (std::vector<Event>{{"done", 2}}));
    }

    TEST_F(TweenKillTest, KillMatchesTweensCreatedThisFrameBeforeTheirFirstStep)
    {
        Transform& t = Make("t").GetTransform();
        Scheduler.Scale(t, 3.0f, 0.2f).From(glm::vec3(1.1f));
        EXPECT_EQ(Scheduler.Kill(t), 1);
        Step(20);
        // From wrote 1.1 when it was called, before any step. Killing the tween leaves that value
        // in place and does not restore the earlier scale.
        EXPECT_EQ(t.LocalScale, glm::vec3(1.1f));
        EXPECT_EQ(Scheduler.Count(), 0u);
    }

    // A phrase pop-up: scale in, drift up and fade in together, hold, fade out.
    Sequence PopUp(TweenWorld& w, Label& label)
    {
        Transform& t = label.GetTransform();
        Sequence s = w.Scheduler.NewSequence();
        // The target ties the whole sequence to the label, so killing or destroying the label
        // reaches it. Growing and moving take 0.2 s with the 0.15 s fade beside them, then come
        // 0.1 s of hold and 0.25 s of fading out: 0.55 s, or 33 steps.
        s.SetTarget(label)
            .Append(w.Scheduler.Scale(t, 1.0f, 0.2f).From(glm::vec3(0.0f)))
            .Join(w.Scheduler.LocalMove(t, {10.0f, 200.0f, 0.0f}, 0.2f).SetRelative())
            .Join(w.Scheduler.Fade(label, label.AlphaAccess(), 1.0f, 0.15f).From(0.0f))
            .AppendInterval(0.1f)
            .Append(w.Scheduler.Fade(label, label.AlphaAccess(), 0.0f, 0.25f))
            .AppendCallback(w.Mark("inner callback"))
            .OnComplete(w.Mark("complete"));
        return s;
    }

    TEST_F(TweenKillTest, CompletingASequenceAppliesEveryEndValueAndSkipsInnerCallbacks)
    {
        Label& label = Make("phrase").AddComponent<Label>();
        // The returned handle can be dropped, because the scheduler keeps the sequence running.
        PopUp(*this, label);
        EXPECT_EQ(label.GetTransform().LocalScale, glm::vec3(0.0f)) << "from values show at once";
        EXPECT_EQ(label.Alpha, 0.0f);
        Step(4);
        // The nested tweens are not counted on their own, so the sequence counts as one.
        EXPECT_EQ(Scheduler.Kill(label, true), 1);
        EXPECT_EQ(label.GetTransform().LocalScale, glm::vec3(1.0f));
        EXPECT_EQ(label.GetTransform().LocalPosition, glm::vec3(10.0f, 200.0f, 0.0f));
        // The fade in ends at 1 and the fade out at 0. Zero is left only if the end values are
        // applied in timeline order.
        EXPECT_EQ(label.Alpha, 0.0f);
        EXPECT_EQ(Events, (std::vector<Event>{{"complete", 4}}));
    }

    TEST_F(TweenKillTest, PopUpPlaysForItsWholeTimeline)
    {
        Label& label = Make("phrase").AddComponent<Label>();
        PopUp(*this, label);
        // Nine steps make 0.15 s, the end of the fade in and still within the 0.2 s of growing.
        Step(9);
        EXPECT_EQ(label.Alpha, 1.0f) << "faded in after 0.15 s";
        Step(40);
        EXPECT_EQ(Events, (std::vector<Event>{{"inner callback", 33}, {"complete", 33}}));
        EXPECT_EQ(label.Alpha, 0.0f);
    }

    TEST_F(TweenKillTest, KillFromAnotherTweensCallbackStopsItBeforeItsNextValue)
    {
        Transform& a = Make("a").GetTransform();
        Transform& b = Make("b").GetTransform();
        // Set again on each update of b, so a value written to b without an update callback after
        // it would make the final comparison fail.
        glm::vec3 bAfterFirstStep{0.0f};
        Scheduler.Scale(a, 2.0f, 0.2f).OnUpdate([&] {
            if (Frame == 2)
                Scheduler.Kill(b);
        });
        Scheduler.Scale(b, 2.0f, 0.2f).OnUpdate([&] { bAfterFirstStep = b.LocalScale; }).OnComplete(Mark("b done"));
        Step(20);
        EXPECT_EQ(b.LocalScale, bAfterFirstStep);
        EXPECT_LT(b.LocalScale.x, 2.0f);
        EXPECT_EQ(a.LocalScale, glm::vec3(2.0f));
        EXPECT_TRUE(Events.empty());
    }

    TEST_F(TweenKillTest, ATweenCompletingItselfInItsOwnCallbackCompletesOnce)
    {
        Transform& t = Make("t").GetTransform();
        Scheduler.Scale(t, 2.0f, 0.2f)
            .OnUpdate([&] {
                // The completion happens in the middle of this tween's own update at step 3. The
                // step in progress and the ones up to the regular end at step 12 must not complete
                // it a second time.
                if (Frame == 3)
                    Scheduler.Kill(t, true);
            })
            .OnComplete(Mark("done"));
        Step(20);
        EXPECT_EQ(t.LocalScale, glm::vec3(2.0f));
        EXPECT_EQ(Events, (std::vector<Event>{{"done", 3}}));
    }

    TEST_F(TweenKillTest, ASequenceKilledByItsOwnCallbackStopsThere)
    {
        Sequence s = Scheduler.NewSequence();
        // All three callbacks sit at time 0 and would fire in the first step. The kill in the
        // second one has to stop the third and the completion within that same step.
        s.AppendCallback(Mark("a")).AppendCallback([&] { s.Kill(); }).AppendCallback(Mark("b")).OnComplete(Mark("done"));
        Step(3);
        EXPECT_EQ(Events, (std::vector<Event>{{"a", 1}}));
        EXPECT_FALSE(s.IsActive());
    }

    TEST_F(TweenKillTest, DestroyedTargetStopsItsTweenSilently)
    {
        GameObject& object = Make("doomed");
        Scheduler.Scale(object.GetTransform(), 2.0f, 0.2f).OnUpdate(Mark("update")).OnComplete(Mark("done"));
        Step(3);
        Destroy(object.Self());
        Step(20);
        // One update for each step before the destruction and none after it, although the tween
        // had 9 steps left.
        EXPECT_EQ(CountOf("update"), 3);
        EXPECT_EQ(CountOf("done"), 0);
        EXPECT_EQ(Scheduler.Count(), 0u);
    }

    TEST_F(TweenKillTest, TweenOfAnObjectDestroyedInItsOwnCallbackNeverWritesAgain)
    {
        GameObject& object = Make("doomed");
        // The 0.05 s delay ends at step 3, so the object is destroyed from inside the tween's own
        // processing, not between two steps.
        Scheduler.Scale(object.GetTransform(), 2.0f, 0.2f).SetDelay(0.05f).OnStart([&] { Destroy(object.Self()); })
            .OnComplete(Mark("done"));
        Step(20);
        EXPECT_TRUE(Events.empty());
        EXPECT_EQ(Scheduler.Count(), 0u);
    }

    TEST_F(TweenKillTest, SequenceGoesOnWhenANestedTweensObjectIsDestroyed)
    {
        GameObject& hole = Make("hole");
        Sequence s = Scheduler.NewSequence();
        // The sequence itself has no target, so losing the nested tween's object does not end it.
        s.Append(Scheduler.Scale(hole.GetTransform(), 3.0f, 0.2f).OnComplete(Mark("grown")))
            .AppendCallback(Mark("after"))
            .OnComplete(Mark("done"));
        Step(3);
        Destroy(hole.Self());
        Step(20);
        // The nested tween keeps its 0.2 s slot, so the next callback still comes at step 12. Its
        // own completion callback is dropped.
        EXPECT_EQ(Events, (std::vector<Event>{{"after", 12}, {"done", 12}}));
    }

    TEST_F(TweenKillTest, SequenceWhoseTargetIsDestroyedStopsSilently)
    {
        GameObject& object = Make("phrase");
        Label& label = object.AddComponent<Label>();
        PopUp(*this, label);
        Step(3);
        // Here the sequence has the label as its target, so destroying the object ends all of it,
        // including the callbacks still to come.
        Destroy(object.Self());
        Step(60);
        EXPECT_TRUE(Events.empty());
        EXPECT_EQ(Scheduler.Count(), 0u);
    }

    TEST_F(TweenKillTest, HandleOfAFinishedTweenIsHarmless)
    {
        Transform& t = Make("t").GetTransform();
        ValueTween<glm::vec3> tween = Scheduler.Scale(t, 2.0f, 0.1f);
        Step(10);
        EXPECT_FALSE(tween.IsActive());
        // The tween ended after 6 steps. Killing it with completion and attaching callbacks
        // through the old handle must have no effect, so "late" never fires.
        tween.Kill(true);
        tween.SetEase(Ease::Linear).OnComplete(Mark("late"));
        Step(5);
        EXPECT_TRUE(Events.empty());
        EXPECT_EQ(t.LocalScale, glm::vec3(2.0f));
    }
}
