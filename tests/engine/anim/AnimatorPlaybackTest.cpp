// Playback: clip sampling of child transforms, the rest pose, Play, cross-fades, speed and
// time modes, and disabled animators.
#include "AnimFixture.h"

namespace
{
    using namespace AnimTest;
    using Engine::Animator;
    using Engine::AnimatorUpdateMode;

    // Checks the poses an animator writes and the time it keeps, by comparing transforms after
    // steps of chosen length. Most tests build a unit from the two-state controller, start a state
    // by Play or by a parameter, and step in eighths of a second so that the sampled times are
    // exact. Transforms changed before an animator's first step or Play count as its rest pose,
    // while later changes are overwritten, so the order of edits and steps matters throughout.
    // ExpectVec compares with a tolerance because angles pass through quaternions.
    void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f)
    {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }

    // Walk is left for Idle while Speed is below 0.5.
    void Walk(Animator& animator, float normalizedTime = 0.0f)
    {
        animator.SetFloat("Speed", 1.0f);
        // Layer -1 is accepted like layer 0, while other tests see layer 1 refused. The time is a
        // fraction of the clip: 0.25 is 0.25 s into the 1 s Swing.
        animator.Play("Walk", -1, normalizedTime);
    }

    using AnimatorPlaybackTest = AnimFixture;

    TEST_F(AnimatorPlaybackTest, ClipsKeyChildTransformsLinearly)
    {
        Animator& animator = MakeUnit(Load(TwoStateController));
        animator.SetTrigger("Wave");
        Step(1, 1.0f, 0.125f); // halfway through Raise
        // The step that takes the Wave transition also advances the new state, so Raise is already
        // at 0.125 s of 0.25 s: half of 2 for the position, and halfway from 1 to 2 for the scale.
        ExpectVec(Part(animator, "Body/ArmL").LocalPosition, {0.0f, 1.0f, 0.0f});
        ExpectVec(Part(animator, "Body/ArmL").LocalScale, {1.5f, 1.5f, 1.5f});

        Walk(animator, 0.25f);
        // Swing rises from 0 to 40 degrees in its first half second, so 0.25 s gives 20, written
        // by Play without a step.
        ExpectVec(Part(animator, "Body/ArmR").LocalEulerAngles(), {20.0f, 0.0f, 0.0f});
        Step(1, 1.0f, 0.125f);
        ExpectVec(Part(animator, "Body/ArmR").LocalEulerAngles(), {30.0f, 0.0f, 0.0f});
        Step(1, 1.0f, 0.5f); // 0.875: on the way back
        // The way back runs from 40 at 0.5 s to 0 at 1 s: 40 * (1 - 0.875) / 0.5 = 10.
        ExpectVec(Part(animator, "Body/ArmR").LocalEulerAngles(), {10.0f, 0.0f, 0.0f});
        Step(1, 1.0f, 0.5f); // 1.375: the second pass
        ExpectVec(Part(animator, "Body/ArmR").LocalEulerAngles(), {30.0f, 0.0f, 0.0f});
        // The reported time keeps counting passes; just the sampling wraps, from 1.375 to 0.375.
        EXPECT_NEAR(animator.GetCurrentStateInfo().NormalizedTime, 1.375f, 1e-5f);
    }

    TEST_F(AnimatorPlaybackTest, PropertiesTheStateDoesNotKeyGoBackToTheRestPose)
    {
        Animator& animator = MakeUnit(Load(TwoStateController));
        // Set after MakeUnit but before the first step, so these values are captured as the rest
        // pose.
        Part(animator, "Body/ArmL").LocalPosition = {5.0f, 0.0f, 0.0f};
        // The angle has to read back as 350 and not as the equivalent -10.
        Part(animator, "Body/ArmR").SetLocalEulerAngles({0.0f, 0.0f, 350.0f});
        Step(1); // Idle keys ArmL at the origin
        ExpectVec(Part(animator, "Body/ArmL").LocalPosition, {0.0f, 0.0f, 0.0f});
        ExpectVec(Part(animator, "Body/ArmR").LocalEulerAngles(), {0.0f, 0.0f, 350.0f}, 1e-3f);
        animator.SetFloat("Speed", 1.0f);
        Step(1); // Walk keys only ArmR
        // The 5 was overwritten by Idle's key in the step before, so it can only come from the
        // captured rest pose.
        ExpectVec(Part(animator, "Body/ArmL").LocalPosition, {5.0f, 0.0f, 0.0f});
    }

    TEST_F(AnimatorPlaybackTest, AHeldPoseIsWrittenAgainOverAnyOtherChange)
    {
        // In Idle the right arm holds its rest angles step after step; whatever turns or
        // moves it meanwhile is undone at the next step, as with any keyed value.
        Animator& animator = MakeUnit(Load(TwoStateController));
        Engine::Transform& arm = Part(animator, "Body/ArmR");
        arm.SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
        Step(2);
        // Kept for an exact comparison: the held rotation is written again as the same value, so
        // not even rounding may make it drift.
        const glm::quat held = arm.LocalRotation;
        ExpectVec(arm.LocalEulerAngles(), {0.0f, 0.0f, 30.0f}, 1e-3f);

        arm.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
        Step(1);
        EXPECT_EQ(arm.LocalRotation, held);
        // Writes the field directly, where the change above went through the setter. Both ways of
        // changing the rotation must be undone.
        arm.LocalRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        Part(animator, "Body/ArmL").LocalPosition = {3.0f, 0.0f, 0.0f};
        Step(1);
        EXPECT_EQ(arm.LocalRotation, held);
        // This one is keyed by Idle at the origin, while the rotation above comes from the rest
        // pose.
        ExpectVec(Part(animator, "Body/ArmL").LocalPosition, {0.0f, 0.0f, 0.0f});

        // Walking keys the arm again, from the same place.
        Walk(animator, 0.25f);
        ExpectVec(arm.LocalEulerAngles(), {20.0f, 0.0f, 0.0f});
    }

    TEST_F(AnimatorPlaybackTest, PlayJumpsToANormalisedTimeAndWritesThePoseAtOnce)
    {
        Animator& animator = MakeUnit(Load(TwoStateController));
        // A time of 1 on a clip that does not loop is its last key, (0, 2, 0), and is not wrapped
        // round to the start.
        animator.Play("Raise", 0, 1.0f);
        EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Raise"));
        EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo().NormalizedTime, 1.0f);
        ExpectVec(Part(animator, "Body/ArmL").LocalPosition, {0.0f, 2.0f, 0.0f});
        // The overload that takes a hash must find the same state as the name; 0.5 is the peak of
        // the swing.
        animator.Play(Animator::StringToHash("Walk"), -1, 0.5f);
        EXPECT_EQ(animator.GetCurrentStateInfo().NameHash, Animator::StringToHash("Walk"));
        ExpectVec(Part(animator, "Body/ArmR").LocalEulerAngles(), {40.0f, 0.0f, 0.0f});
    }

    TEST_F(AnimatorPlaybackTest, PlayOfAnUnknownStateOrLayerIsLoggedAndIgnored)
    {
        Animator& animator = MakeUnit(Load(TwoStateController));
        // Speed stays at 0 here, so a step would leave Walk. The test does not step, and the state
        // it reads is the one that Play set.
        animator.Play("Walk");
        animator.Play("Run");
        animator.Play("Idle", 1);
        EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Walk"));
        EXPECT_TRUE(LogCapture.Contains(Engine::LogLevel::Warning, "Play of unknown state \"Run\""));
        EXPECT_TRUE(LogCapture.Contains(Engine::LogLevel::Warning, "Play on layer 1 ignored"));
    }

    TEST_F(AnimatorPlaybackTest, ACrossFadeBlendsFromTheOldPoseToTheNew)
    {
        auto controller = Load(R"({"type": "AnimatorController",
          "parameters": [{"name": "Go", "kind": "bool"}],
          "clips": [{"name": "Low", "curves": [{"path": "Body/ArmL", "property": "localPosition", "keys": [{"t": 0, "v": [0, 0, 0]}]}]},
                    {"name": "High", "curves": [{"path": "Body/ArmL", "property": "localPosition", "keys": [{"t": 0, "v": [0, 4, 0]}]}]}],
          "states": [{"name": "A", "clip": "Low"}, {"name": "B", "clip": "High"}],
          "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "true"}], "duration": 0.5}]})");
        Animator& animator = MakeUnit(controller);
        animator.SetBool("Go", true);
        // Each step adds 0.125 / 0.5 = a quarter of the fade from 0 to 4, beginning with the step
        // that takes the transition. In the fourth the fade is complete and IsInTransition is
        // already false.
        for (const float y : {1.0f, 2.0f, 3.0f, 4.0f})
        {
            Step(1, 1.0f, 0.125f);
            EXPECT_NEAR(Part(animator, "Body/ArmL").LocalPosition.y, y, 1e-5f);
            EXPECT_EQ(animator.IsInTransition(), y < 4.0f);
        }
        EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("B"));
    }

    TEST_F(AnimatorPlaybackTest, UnitsInLockstepStillShowTheirOwnRestFadeAndEditedClips)
    {
        // Animators at one point of playback share a sampled pose; their rest values, a
        // cross-fade and a clip edited since must still make their own poses.
        auto controller = Load(R"({"type": "AnimatorController",
          "parameters": [{"name": "Go", "kind": "bool"}],
          "clips": [{"name": "Low", "curves": [{"path": "Body/ArmL", "property": "localPosition", "keys": [{"t": 0, "v": [0, 0, 0]}]}]},
                    {"name": "High", "curves": [{"path": "Body/ArmL", "property": "localPosition", "keys": [{"t": 0, "v": [0, 4, 0]}]},
                                                {"path": "Body/ArmR", "property": "localPosition", "keys": [{"t": 0, "v": [1, 0, 0]}]}]}],
          "states": [{"name": "A", "clip": "Low"}, {"name": "B", "clip": "High"}],
          "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "true"}], "duration": 0.5}]})");
        Animator& still = MakeUnit(controller, "Still");
        Animator& moved = MakeUnit(controller, "Moved");
        Animator& played = MakeUnit(controller, "Played");
        Animator& fading = MakeUnit(controller, "Fading");
        Part(moved, "Body/ArmR").LocalPosition = {0.0f, 0.0f, 7.0f};  // its rest: Low does not key the arm
        played.Play("B");
        fading.SetBool("Go", true);
        // One step moves all four units together, so those in the same state reach the same clip
        // time and can share a sample.
        Step(1, 1.0f, 0.125f);

        ExpectVec(Part(still, "Body/ArmR").LocalPosition, {0.0f, 0.0f, 0.0f});
        ExpectVec(Part(moved, "Body/ArmR").LocalPosition, {0.0f, 0.0f, 7.0f});
        // Both play B 0.125 s in; one of them is a quarter of the way through a fade from A.
        ExpectVec(Part(played, "Body/ArmL").LocalPosition, {0.0f, 4.0f, 0.0f});
        // A quarter of the way from Low's 0 to High's 4.
        ExpectVec(Part(fading, "Body/ArmL").LocalPosition, {0.0f, 1.0f, 0.0f});

        // Rebinding reads the rest values again: put them back, so only the edit differs.
        Part(played, "Body/ArmL").LocalPosition = glm::vec3(0.0f);
        Part(played, "Body/ArmR").LocalPosition = glm::vec3(0.0f);
        // Clip 1 is High and its curve 0 moves ArmL. Prepare follows the edit, and the 8 expected
        // below shows that the pose sampled earlier, with 4, is no longer used.
        controller->Clips[1].Curves[0].Keys[0].Value = {0.0f, 8.0f, 0.0f};
        controller->Prepare();
        played.Play("B");
        Step(1, 1.0f, 0.125f);
        ExpectVec(Part(played, "Body/ArmL").LocalPosition, {0.0f, 8.0f, 0.0f});
    }

    TEST_F(AnimatorPlaybackTest, UpdateModeAndSpeedSetHowFastTimeRuns)
    {
        struct Case
        {
            AnimatorUpdateMode Mode;
            float Speed;
            float TimeScale;
            float Expected; // normalised time of the 1 s swing after 0.5 s of real time
        };
        // The third case with speed 2 and scale 0.5 advances 4 * 0.125 * 0.5 * 2 = 0.5.
        // UnscaledTime ignores the scale of 3, so speed 0.5 gives 0.25. A negative speed stands
        // still at 0 and does not play backwards.
        const Case cases[] = {
            {AnimatorUpdateMode::Normal, 1.0f, 1.0f, 0.5f},        {AnimatorUpdateMode::Normal, 1.0f, 0.0f, 0.0f},
            {AnimatorUpdateMode::UnscaledTime, 1.0f, 0.0f, 0.5f},  {AnimatorUpdateMode::Normal, 2.0f, 0.5f, 0.5f},
            {AnimatorUpdateMode::UnscaledTime, 0.5f, 3.0f, 0.25f}, {AnimatorUpdateMode::Normal, -1.0f, 1.0f, 0.0f}};
        for (const Case& c : cases)
        {
            Animator& animator = MakeUnit(Load(TwoStateController));
            animator.UpdateMode = c.Mode;
            animator.Speed = c.Speed;
            Walk(animator);
            Step(4, c.TimeScale, 0.125f);
            EXPECT_NEAR(animator.GetCurrentStateInfo().NormalizedTime, c.Expected, 1e-5f)
                << "mode " << static_cast<int>(c.Mode) << " speed " << c.Speed << " scale " << c.TimeScale;
            // The registry steps all running animators, so a finished case is taken out before the
            // next one starts.
            animator.Owner().SetActive(false);
        }
    }

    TEST_F(AnimatorPlaybackTest, ADisabledAnimatorHoldsItsPoseAndTime)
    {
        for (const bool byObject : {false, true})
        {
            Animator& animator = MakeUnit(Load(TwoStateController));
            Walk(animator);
            Step(2, 1.0f, 0.125f);
            const glm::vec3 pose = Part(animator, "Body/ArmR").LocalEulerAngles();
            if (byObject)
                animator.Owner().SetActive(false);
            else
                animator.SetEnabled(false);
            // Taken after the animator was switched off, so it counts the others alone.
            const std::size_t running = Engine::Animators::Count();
            // A direct call has to be ignored as well, not just the registry's steps.
            animator.Step(0.125f, 0.125f);
            Step(3, 1.0f, 0.125f);
            ExpectVec(Part(animator, "Body/ArmR").LocalEulerAngles(), pose);
            EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo().NormalizedTime, 0.25f);

            // Both switches are turned on whichever one was off. The count may rise by one and no
            // more, so the call that changes nothing must not register the animator again.
            animator.SetEnabled(true);
            animator.Owner().SetActive(true);
            EXPECT_EQ(Engine::Animators::Count(), running + 1);
            Step(1, 1.0f, 0.125f);
            // Time goes on from 0.25 by one step of 0.125; the steps missed while disabled are not
            // made up.
            EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo().NormalizedTime, 0.375f);
            animator.Owner().SetActive(false);
        }
    }

    TEST_F(AnimatorPlaybackTest, AMissingChildIsLoggedAndTheOtherCurvesPlay)
    {
        Engine::GameObject& unit = World.CreateObject("Lonely");
        // Built by hand because MakeUnit creates both arms.
        unit.CreateChild("Body").CreateChild("ArmR");
        Animator& animator = unit.AddComponent<Animator>();
        animator.SetController(Load(TwoStateController));
        Walk(animator, 0.5f);
        // A time scale of 0 writes the pose again without moving past the peak at 0.5.
        Step(1, 0.0f);
        ExpectVec(Part(animator, "Body/ArmR").LocalEulerAngles(), {40.0f, 0.0f, 0.0f});
        EXPECT_TRUE(LogCapture.Contains(Engine::LogLevel::Warning, "Animator on 'Lonely'"));
        // The Swing clip that plays keys just the right arm, so the warning about ArmL concerns
        // other clips of the controller.
        EXPECT_TRUE(LogCapture.Contains(Engine::LogLevel::Warning, "no object at path \"Body/ArmL\""));
    }
}
