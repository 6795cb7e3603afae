// Camera utilities: cameras registered from their bindings, switch requests, and the
// shared shake with its animation-event hook.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ecs/Ecs.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/camera/CameraImpulses.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "support/Pipeline.h"
#include "utils/cameras/CameraBindings.h"
#include "utils/cameras/CameraShake.h"
#include "utils/cameras/CameraUtilsProvider.h"
#include "utils/cameras/InitCameraShake.h"
#include "utils/cameras/SwitchCameraTag.h"
#include "utils/cameras/VirtualCamera.h"

namespace
{
    using Modules::CameraUtils::CameraBindings;
    using Modules::CameraUtils::CameraUtilsProvider;
    using Modules::CameraUtils::SwitchCameraTag;
    using Modules::Utils::CameraShake;
    using Modules::Utils::InitCameraShake;

    // A scene with three virtual cameras bound under the given ids, and the provider's group
    // built into a pipeline.
    class CameraUtilsTest : public ::testing::Test
    {
    protected:
        // The world is torn down before the scene, so anything its entities and systems still
        // point at in the scene exists while they go.
        ~CameraUtilsTest() override
        {
            Pipe.World.DestroyWorld();
            Scene.DestroyAll();
        }

        // Call it once per test: it adds the group to the pipeline and initialises it. Ids may
        // repeat and need no order; Bind({0, 1, 1}) gives three cameras, two of them under id 1.
        void Bind(std::initializer_list<int> ids)
        {
            Engine::GameObject& rig = Scene.CreateObject("Rig");
            auto& bindings = rig.AddComponent<CameraBindings>();
            for (int id : ids)
            {
                auto& camera = rig.CreateChild("Camera" + std::to_string(id)).AddComponent<Engine::VirtualCamera>();
                Cameras.push_back(&camera);
                // Both lists grow together, so an index into the fixture's Cameras is also the
                // position of that camera's binding.
                bindings.Cameras.push_back({id, Engine::PtrOf(&camera)});
            }
            auto& provider = rig.AddComponent<CameraUtilsProvider>();
            // Without this link the provider logs an error naming the field and no camera is
            // registered, which the test without bindings relies on.
            provider._cameraBindings = Engine::PtrOf(&bindings);
            Ecs::Systems endFrame(Pipe.World);
            std::unique_ptr<Ecs::Systems> group = provider.GetSystems(Pipe.World, endFrame, Pipe.Systems);
            // The raw pointer must be read before the move below, which leaves the local pointer
            // empty.
            Group = group.get();
            Pipe.Systems.Add(std::move(group));
            Pipe.Init();
        }

        // Each call makes a new entity carrying one request. Nothing switches here; the cameras
        // change at the next Pipe.Step(), so several calls before a step compete within one frame.
        void Request(int id, bool lookAt, bool follow)
        {
            Pipe.World.NewEntity().Get<SwitchCameraTag>() = {lookAt, follow, Target.Self(), id};
        }

        Engine::Scene Scene{"Cameras"};
        // The initialiser calls into Scene, so Scene has to stay declared above this member.
        Engine::GameObject& Target = Scene.CreateObject("Target");
        std::vector<Engine::VirtualCamera*> Cameras;
        TestSupport::Pipeline Pipe;
        // Not owned, and null until Bind has run.
        Ecs::Systems* Group = nullptr;
    };

    // The ids are given in falling order on purpose: sorting them upwards would put id 0 in the
    // first row, while the test expects id 4 there and id 0 last.
    TEST_F(CameraUtilsTest, ProviderGroupRegistersEveryBindingAsAnEntityInOrder)
    {
        Bind({4, 1, 0});
        EXPECT_EQ(Group->Name(), "CameraUtils");
        auto& registered = Pipe.World.GetFilter<Ecs::Filter<Ecs::Inc<Modules::CameraUtils::VirtualCamera>>>();
        // The assertion stops the test when rows are missing, so the reads by index below stay in
        // range.
        ASSERT_EQ(registered.Count(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(registered.Get1(i).Camera.Get(), Cameras[static_cast<std::size_t>(i)]);
        EXPECT_EQ(registered.Get1(0).id, 4);
        EXPECT_EQ(registered.Get1(2).id, 0);
    }

    // The cases share one set of cameras and run in sequence, so each starts from what the last
    // one left. Case one turns on cameras 1 and 2, case two must turn both off again and camera 0
    // on, and case three, with an unknown id, must turn off everything.
    TEST_F(CameraUtilsTest, RequestEnablesTheCamerasOfItsIdWithItsTargetsAndDisablesTheRest)
    {
        const struct
        {
            const char* Name;
            int Id;
            bool LookAt;
            bool Follow;
            // Indexed by position in Cameras, not by id: with ids 0, 1, 1 a request for id 1
            // expects false, true, true.
            std::vector<bool> Enabled;
        } cases[] = {
            {"camera 1 follows only", 1, false, true, {false, true, true}},
            {"camera 0 looks and follows", 0, true, true, {true, false, false}},
            {"an id nobody has", 7, true, false, {false, false, false}},
        };
        Bind({0, 1, 1});
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.Name);
            Request(c.Id, c.LookAt, c.Follow);
            Pipe.Step();
            for (std::size_t i = 0; i < Cameras.size(); ++i)
            {
                EXPECT_EQ(Cameras[i]->Enabled(), c.Enabled[i]) << "camera " << i;
                if (!c.Enabled[i])
                    continue;
                // A flag that is off expects a null slot, not merely an unchanged one. Disabled
                // cameras are skipped above, so their targets are left unchecked.
                EXPECT_EQ(Cameras[i]->LookAt.Get(), c.LookAt ? &Target : nullptr);
                EXPECT_EQ(Cameras[i]->Follow.Get(), c.Follow ? &Target : nullptr);
            }
        }
        // Three requests were made and none may remain, so a request acts in one step and is not
        // replayed in the next.
        EXPECT_EQ(Pipe.World.GetFilter<Ecs::Filter<Ecs::Inc<SwitchCameraTag>>>().Count(), 0);
    }

    // Both requests wait in the same step. The one for id 1 was made later, so it wins and camera
    // 0 ends up off.
    TEST_F(CameraUtilsTest, LastRequestOfAFrameDecides)
    {
        Bind({0, 1});
        Request(0, false, true);
        Request(1, false, true);
        Pipe.Step();
        EXPECT_FALSE(Cameras[0]->Enabled());
        EXPECT_TRUE(Cameras[1]->Enabled());
    }

    TEST_F(CameraUtilsTest, ProviderWithoutBindingsLogsAndRegistersNothing)
    {
        // The capture has to exist before the provider is used, or the error could be logged
        // unseen.
        Engine::ScopedLogCapture log;
        CameraUtilsProvider& provider = Scene.CreateObject("Rig").AddComponent<CameraUtilsProvider>();
        Ecs::Systems endFrame(Pipe.World);
        Pipe.Systems.Add(provider.GetSystems(Pipe.World, endFrame, Pipe.Systems));
        Pipe.Init();
        // A request with no camera registered must pass through the step without harm.
        Request(1, false, true);
        Pipe.Step();
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "_cameraBindings"));
        EXPECT_EQ(Pipe.World.GetFilter<Ecs::Filter<Ecs::Inc<Modules::CameraUtils::VirtualCamera>>>().Count(), 0);
    }

    class CameraShakeTest : public ::testing::Test
    {
    protected:
        // The strength and the source are static and outlive a test, so they are reset before the
        // init component runs. Its Created() then puts this fixture's source into the shared slot.
        CameraShakeTest()
        {
            Engine::CameraImpulses::SetCurrent(&Impulses);
            CameraShake::ImpulseAmplitude = 0.0f;
            CameraShake::ImpulseSource = nullptr;
            Engine::GameObject& object = Scene.CreateObject("Shake");
            Source = &object.AddComponent<Engine::ImpulseSource>();
            // Deliberately far from the 0.05 expected after a shake, so the test can tell that the
            // shake wrote the value.
            Source->Definition.SustainTime = 1.0f;
            auto& init = object.AddComponent<InitCameraShake>();
            init._impulseSource = Engine::PtrOf(Source);
            init.Created();
        }
        // Impulses dies with the fixture, so the current pointer is cleared, and the statics are
        // reset so that no later test sees a dead source or an old strength.
        ~CameraShakeTest() override
        {
            Scene.DestroyAll();
            Engine::CameraImpulses::SetCurrent(nullptr);
            CameraShake::ImpulseAmplitude = 0.0f;
            CameraShake::ImpulseSource = nullptr;
        }

        Engine::CameraImpulses Impulses;
        Engine::Scene Scene{"Shake"};
        Engine::ImpulseSource* Source = nullptr;
    };

    TEST_F(CameraShakeTest, ShakeEmitsOneImpulseOfTheSharedStrengthUnlessItIsZero)
    {
        ASSERT_EQ(CameraShake::ImpulseSource.Get(), Source);
        CameraShake::ShakeCurrentCamera();
        EXPECT_EQ(Impulses.Count(), 0u) << "strength 0 is silent";

        CameraShake::ImpulseAmplitude = 0.8f;
        CameraShake::ShakeCurrentCamera();
        EXPECT_EQ(Impulses.Count(), 1u);
        EXPECT_FLOAT_EQ(Source->Definition.AmplitudeGain, 0.8f);
        EXPECT_FLOAT_EQ(Source->Definition.SustainTime, 0.05f);

        // The strength is still 0.8 here, so the missing source alone keeps the count at 1.
        CameraShake::ImpulseSource = nullptr;
        CameraShake::ShakeCurrentCamera();
        EXPECT_EQ(Impulses.Count(), 1u) << "no source, no shake";
    }

    TEST_F(CameraShakeTest, AnimationEventOfTheHookedAnimatorShakes)
    {
        auto controller = std::make_shared<Engine::AnimatorController>();
        controller->Clips = {{"Strike", 0.5f, {}, {{0.1f, "ShakeCurrentCamera"}}}};
        controller->States = {{"Strike", "Strike", 1.0f, true}};
        controller->Prepare();
        Engine::GameObject& unit = Scene.CreateObject("Unit");
        auto& animator = unit.AddComponent<Engine::Animator>();
        animator.SetController(controller);
        auto& shake = unit.AddComponent<CameraShake>();
        shake._animator = Engine::PtrOf(&animator);
        shake.Created();
        // The fixture leaves the strength at 0, which emits nothing even when the event fires.
        CameraShake::ImpulseAmplitude = 1.0f;
        // A step of 0.2 passes the event at 0.1 once and ends before 0.5, hence exactly one
        // impulse.
        animator.Step(0.2f, 0.2f);
        EXPECT_EQ(Impulses.Count(), 1u);
    }
}
