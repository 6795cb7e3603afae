// Transitions: conditions on parameters, triggers consumed, exit times, any-state rules.
#include "AnimFixture.h"

namespace
{
    using namespace AnimTest;
    using Engine::Animator;

    using AnimatorTransitionTest = AnimFixture;

    // Drives the two-state controller by its parameters and checks which state a step ends in. The
    // pattern is to make a unit, set parameters and step, since setting a parameter does not
    // change the state by itself. Within a step the transition is decided before time advances: a
    // state entered by a trigger has already played for that step, and a clip that has just
    // reached its end is left in the next one.
    TEST_F(AnimatorTransitionTest, EntersTheDefaultState)
    {
        Animator& animator = MakeUnit(Load(TwoStateController));
        Step(1);
        EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
    }

    TEST_F(AnimatorTransitionTest, FloatAndBoolConditionsChooseTheState)
    {
        struct Case
        {
            float Speed;
            bool Raised;
            const char* Expected;
        };
        // Idle -> Walk when Speed > 0.5 comes first in the authored order, then Idle -> Hold.
        const Case cases[] = {
            {0.0f, false, "Idle"}, {0.5f, false, "Idle"}, {0.51f, false, "Walk"}, {0.0f, true, "Hold"}, {1.0f, true, "Walk"}};
        for (const Case& c : cases)
        {
            Animator& animator = MakeUnit(Load(TwoStateController));
            animator.SetFloat("Speed", c.Speed);
            animator.SetBool("Raised", c.Raised);
            Step(1);
            EXPECT_TRUE(animator.GetCurrentStateInfo().IsName(c.Expected)) << "speed " << c.Speed << " raised " << c.Raised;
        }
    }

    TEST_F(AnimatorTransitionTest, LessConditionLeadsBack)
    {
        Animator& animator = MakeUnit(Load(TwoStateController));
        animator.SetFloat("Speed", 1.0f);
        // Gets the unit into Walk first; without that the final check would pass for a unit that
        // had never left Idle.
        Step(5);
        animator.SetFloat("Speed", 0.2f);
        Step(1);
        EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
    }

    TEST_F(AnimatorTransitionTest, TakingATransitionConsumesItsTrigger)
    {
        Animator& animator = MakeUnit(Load(TwoStateController));
        animator.SetTrigger("Wave");
        Step(1);
        EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Raise"));
        // Had it stayed set, the any-state rule would still be satisfied after Raise returned to
        // Idle and would start it again.
        EXPECT_FALSE(animator.GetTrigger(Animator::StringToHash("Wave")));
    }

    TEST_F(AnimatorTransitionTest, AResetTriggerTakesNoTransition)
    {
        Animator& animator = MakeUnit(Load(TwoStateController));
        animator.SetTrigger("Wave");
        // Both calls happen before a step, so the transition never sees the trigger.
        animator.ResetTrigger("Wave");
        Step(1);
        EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
    }

    TEST_F(AnimatorTransitionTest, ATriggerSetWhileDisabledWaitsAndFiresOnce)
    {
        Animator& animator = MakeUnit(Load(TwoStateController));
        Step(1);
        animator.SetEnabled(false);
        animator.SetTrigger("Wave");
        // These steps pass the disabled animator by, and the trigger stays set meanwhile instead
        // of expiring.
        Step(10);
        EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
        animator.SetEnabled(true);
        Step(1);
        EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Raise"));
        // Raise (0.25 s) leaves by its exit time and is not entered again.
        Step(20);
        EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
    }

    TEST_F(AnimatorTransitionTest, ExitTimeLeavesInTheStepAfterTheClipEnds)
    {
        Animator& animator = MakeUnit(Load(TwoStateController));
        animator.SetTrigger("Wave");
        // 0.125 s steps are exact: Raise is entered in step 1 and reaches 0.25 s in step 2.
        Step(2, 1.0f, 0.125f);
        EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Raise"));
        // An exit time is a fraction of the clip, so 1 is its end. The end pose is shown for this
        // step before the state is left.
        EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo().NormalizedTime, 1.0f);
        Step(1, 1.0f, 0.125f);
        EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
    }

    TEST_F(AnimatorTransitionTest, AnAnyTransitionDoesNotRestartItsTargetUnlessAllowed)
    {
        // The text stops before the value of canTransitionToSelf; the loop adds true or false and
        // the closing brackets.
        const std::string json = R"({"type": "AnimatorController",
          "parameters": [{"name": "Hit", "kind": "bool"}],
          "clips": [{"name": "Long", "length": 10, "curves": [{"path": "Body", "property": "localPosition", "keys": [{"t": 0, "v": [0, 0, 0]}]}]}],
          "states": [{"name": "Idle"}, {"name": "Strike", "clip": "Long"}],
          "transitions": [{"from": "any", "to": "Strike", "conditions": [{"parameter": "Hit", "mode": "true"}], "canTransitionToSelf": )";
        for (const bool self : {false, true})
        {
            Animator& animator = MakeUnit(Load(json + (self ? "true" : "false") + "}]}"));
            animator.SetBool("Hit", true);
            // Ten steps of 0.1 s. With self transitions allowed, Strike restarts in each of them
            // and then advances once, which leaves it at 0.1 s of 10 s, or 0.01.
            Step(10, 1.0f, 0.1f);
            const Engine::AnimatorStateInfo info = animator.GetCurrentStateInfo();
            EXPECT_TRUE(info.IsName("Strike"));
            // Held true: without self transitions Strike runs on (1 s = 0.1 of its 10 s).
            EXPECT_NEAR(info.NormalizedTime, self ? 0.01f : 0.1f, 1e-4f) << "self " << self;
        }
    }
}
