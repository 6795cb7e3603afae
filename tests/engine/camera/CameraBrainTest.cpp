// The brain: which virtual camera is live, where a framing body puts the main camera,
// look-at aim, damping, lens, and loading the rig from a template.
#include <cmath>

#include "../core/TempFolder.h"
#include "CameraFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/camera/CameraTypes.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

namespace
{
    using namespace CameraTest;
    using Engine::VirtualCamera;

    using CameraBrainTest = CameraFixture;

    TEST_F(CameraBrainTest, LiveCameraIsTheHighestPriorityThenTheMostRecentlyEnabled)
    {
        VirtualCamera& a = MakeCamera("A", 10);
        VirtualCamera& b = MakeCamera("B", 10);
        VirtualCamera& c = MakeCamera("C", 5);
        // Each camera stands somewhere else, so the main camera's position tells which one drives
        // it.
        a.GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
        b.GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
        c.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});

        // The cases build on each other: a change stays in force for those after it, so their
        // order matters. The last one, for example, falls back to A only because A was re-enabled
        // earlier.
        struct Case
        {
            std::function<void()> Change;
            VirtualCamera* Live;
        };
        const Case cases[] = {
            {[] {}, &b},                        // a tie: B was enabled last
            {[&] { b.SetEnabled(false); }, &a}, // B off
            {[&] { b.SetEnabled(true); }, &b},  // back on, newest again
            {[&]
             {
                 a.SetEnabled(false);
                 a.SetEnabled(true);
             },
             &a},                                      // re-enabling makes A newest
            {[&] { c.Priority = 11; }, &c},            // a higher priority wins at once
            {[&] { c.Owner().SetActive(false); }, &a}, // an inactive object does not count
        };
        for (std::size_t i = 0; i < std::size(cases); ++i)
        {
            // The change comes before the step because the brain picks its camera while stepping.
            cases[i].Change();
            Step();
            EXPECT_EQ(Brain->ActiveCamera(), cases[i].Live) << "case " << i;
            // Comparing positions exactly shows that the switch is a cut: one step puts the main
            // camera on the new one, with no blend between them.
            EXPECT_EQ(MainTransform().Position(), cases[i].Live->GetTransform().Position()) << "case " << i;
        }
    }

    TEST_F(CameraBrainTest, WithoutALiveCameraTheMainCameraStaysPut)
    {
        VirtualCamera& only = MakeCamera("Only");
        only.GetTransform().SetPosition({4.0f, 5.0f, 6.0f});
        Step();
        only.SetEnabled(false);
        // Moved only after it was disabled. If the brain still followed the camera, the main
        // camera would jump to the origin.
        only.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        Step();
        EXPECT_EQ(Brain->ActiveCamera(), nullptr);
        ExpectVec(MainTransform().Position(), {4.0f, 5.0f, 6.0f});
    }

    TEST_F(CameraBrainTest, FramingBodyStandsAtTheDistanceAlongThePitchAndFramesTheTarget)
    {
        // The expected offset is the distance times (-cos pitch * sin yaw, sin pitch, -cos pitch *
        // cos yaw), plus the tracked offset. For 10, 30 and 90 degrees that is (-8.66, 5, 0), so a
        // yaw of 0 stands behind the target on -z.
        struct Case
        {
            float Distance;
            float Pitch;
            float Yaw;
            glm::vec3 Offset;
            glm::vec3 Expected; // relative to the target
        };
        const float h = 20.0f * std::sqrt(0.5f);
        const Case cases[] = {
            {20.0f, 45.0f, 0.0f, {0.0f, 0.0f, 0.0f}, {0.0f, h, -h}},
            {10.0f, 90.0f, 0.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 10.0f, 0.0f}},
            {10.0f, 30.0f, 90.0f, {0.0f, 0.0f, 0.0f}, {-10.0f * std::sqrt(0.75f), 5.0f, 0.0f}},
            {35.0f, 0.0f, 0.0f, {0.0f, 2.0f, 0.0f}, {0.0f, 2.0f, -35.0f}},
        };
        const glm::vec3 at{3.0f, 9.23f, -4.0f};
        Engine::GameObject& hero = MakeTarget("Hero", at);
        // The zero distance and pitch are placeholders, since each case sets its own values before
        // the first step.
        Engine::FramingBody& body = MakeFollower("Follow", hero, 0.0f, 0.0f);
        for (const Case& c : cases)
        {
            body.CameraDistance = c.Distance;
            body.Pitch = c.Pitch;
            body.Yaw = c.Yaw;
            body.TrackedOffset = c.Offset;
            // A single step reaches the new pose exactly, because no damping is set on this body.
            Step();
            ExpectVec(MainTransform().Position(), at + c.Expected);
            // The point aimed at is the target plus the tracked offset. It must fall in the middle
            // of the view, at 0.5 and 0.5, with the camera distance as its depth.
            const glm::vec3 viewport = MainCamera->WorldToViewportPoint(at + c.Offset);
            EXPECT_NEAR(viewport.x, 0.5f, 1e-4f);
            EXPECT_NEAR(viewport.y, 0.5f, 1e-4f);
            EXPECT_NEAR(viewport.z, c.Distance, 1e-3f);
        }
    }

    TEST_F(CameraBrainTest, ChangingTheCameraDistanceThroughATweenPullsTheCameraBack)
    {
        Engine::Tweens tweens;
        Engine::GameObject& hero = MakeTarget("Hero", {0.0f, 9.23f, 0.0f});
        Engine::FramingBody& body = MakeFollower("Follow", hero, 20.0f, 45.0f);
        Step();
        EXPECT_NEAR(glm::distance(MainTransform().Position(), hero.GetTransform().Position()), 20.0f, 1e-3f);

        // The tween writes the body's distance through the accessor. At 60 frames a second its 0.2
        // s are 12 frames, the number of turns of the loop below.
        tweens.To<float>(body, body.CameraDistanceAccessor(), 35.0f, 0.2f);
        float last = 20.0f;
        for (int i = 0; i < 12; ++i)
        {
            // The tween steps before the camera, so each camera step already sees that frame's
            // distance. In the other order the picture would lag one frame and miss 35 at the end.
            tweens.Step(Frame, Frame);
            Step();
            const float distance = glm::distance(MainTransform().Position(), hero.GetTransform().Position());
            // Strictly greater, so a frame in which the camera stood still or moved back would
            // fail.
            EXPECT_GT(distance, last);
            last = distance;
        }
        EXPECT_NEAR(last, 35.0f, 1e-3f);
        EXPECT_FLOAT_EQ(body.CameraDistance, 35.0f);
    }

    TEST_F(CameraBrainTest, LookAtTurnsTheCameraToFaceItsTarget)
    {
        Engine::GameObject& crate = MakeTarget("Crate", {5.0f, 0.0f, 5.0f});
        VirtualCamera& fixed = MakeCamera("Fixed");
        fixed.GetTransform().SetPosition({0.0f, 10.0f, -10.0f});
        fixed.LookAt = crate.Self();
        Step();
        ExpectVec(MainTransform().Position(), {0.0f, 10.0f, -10.0f});
        // The direction is the crate's position minus the camera's: (5, 0, 5) - (0, 10, -10) = (5,
        // -10, 15).
        ExpectVec(MainTransform().Forward(), glm::normalize(glm::vec3(5.0f, -10.0f, 15.0f)));
        const glm::vec3 viewport = MainCamera->WorldToViewportPoint(crate.GetTransform().Position());
        EXPECT_NEAR(viewport.x, 0.5f, 1e-4f);
        EXPECT_NEAR(viewport.y, 0.5f, 1e-4f);

        // With a follow body too, the body places and the look-at target aims.
        Engine::GameObject& hero = MakeTarget("Hero", {0.0f, 0.0f, 0.0f});
        // Has the same priority as the camera above but is enabled later, so it takes over without
        // the first being switched off.
        Engine::FramingBody& body = MakeFollower("Both", hero, 10.0f, 90.0f);
        body.Owner().GetComponent<VirtualCamera>()->LookAt = crate.Self();
        Step();
        ExpectVec(MainTransform().Position(), {0.0f, 10.0f, 0.0f});
        // From (0, 10, 0), straight above the hero, to the crate at (5, 0, 5). Without the look-at
        // target the camera would face down at the hero.
        ExpectVec(MainTransform().Forward(), glm::normalize(glm::vec3(5.0f, -10.0f, 5.0f)));
    }

    TEST_F(CameraBrainTest, DampedFollowLagsThenCatchesUpAndSnapsOnANewTarget)
    {
        Engine::GameObject& hero = MakeTarget("Hero", {0.0f, 0.0f, 0.0f});
        Engine::FramingBody& body = MakeFollower("Follow", hero, 10.0f, 90.0f);
        body.Damping = 0.5f;
        // The first step has no earlier pose to lag behind, so it lands on the target's pose in
        // spite of the damping.
        Step(); // going live snaps
        ExpectVec(MainTransform().Position(), {0.0f, 10.0f, 0.0f});

        hero.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
        Step();
        const float first = MainTransform().Position().x;
        EXPECT_GT(first, 0.0f);
        // Damping is the time in which the gap shrinks to 1 %. One frame is a thirtieth of 0.5 s
        // and leaves 0.01^(1/30), about 86 %, so x is near 1.4.
        EXPECT_LT(first, 2.0f);
        Step(29); // 0.5 s in all: 1 % of the gap is left
        // With the step above these are 30 frames, or 0.5 s. Of the gap of 10, 0.1 is left, which
        // gives 9.9.
        EXPECT_NEAR(MainTransform().Position().x, 9.9f, 1e-3f);

        Engine::GameObject& other = MakeTarget("Other", {-50.0f, 0.0f, 0.0f});
        // A new target snaps the camera over at once. Damped, it would still be near its old place
        // after one step.
        body.Owner().GetComponent<VirtualCamera>()->Follow = other.Self();
        Step();
        ExpectVec(MainTransform().Position(), {-50.0f, 10.0f, 0.0f});
    }

    TEST_F(CameraBrainTest, TheLiveLensSetsTheMainCameraFieldOfView)
    {
        MakeCamera("Wide").FieldOfView = 75.0f;
        // Made last but with the lower priority, so being newest does not help it and its lens
        // must not reach the main camera.
        MakeCamera("Narrow", 1).FieldOfView = 30.0f;
        Step();
        EXPECT_FLOAT_EQ(MainCamera->FieldOfView, 75.0f);
    }

    TEST_F(CameraBrainTest, ARigLoadsFromATemplate)
    {
        Engine::Testing::TempFolder folder;
        Engine::Testing::WriteFile(folder.Path() / "rig.json", R"({
          "name": "Rig",
          "children": [
            {"name": "Hero", "position": [1, 0, 2]},
            {"name": "Cam", "components": [
              {"type": "VirtualCamera", "priority": 50, "follow": "Hero", "fieldOfView": 50},
              {"type": "FramingBody", "cameraDistance": 10, "pitch": 90, "trackedOffset": [0, 1, 0]}]},
            {"name": "Shaker", "components": [{"type": "ImpulseSource", "definition": {"amplitudeGain": 0.8, "sustainTime": 0.05}}]}
          ]})");
        Engine::AssetDatabase assets(folder.Path().string());
        // The type names in the JSON are known only once the camera types are registered, so this
        // comes before the template is loaded.
        Engine::RegisterCameraTypes(assets.Types());
        Engine::ScopedLogCapture log;
        // Instantiated into the fixture's own scene, where the fixture's main camera picks up the
        // new virtual camera. The "follow" entry names its target, another child of the same rig.
        Engine::Ptr<Engine::GameObject> rig = assets.Instantiate(assets.LoadTemplate("rig.json"), World);
        ASSERT_TRUE(rig);
        // An empty log shows that the whole rig loaded without a complaint, including the
        // ImpulseSource that nothing below looks at.
        EXPECT_TRUE(log.Records().empty());
        Step();
        // Hero (1, 0, 2) plus the tracked offset (0, 1, 0) plus 10 straight up for a pitch of 90.
        ExpectVec(MainTransform().Position(), {1.0f, 11.0f, 2.0f});
        EXPECT_FLOAT_EQ(MainCamera->FieldOfView, 50.0f);
    }
}
