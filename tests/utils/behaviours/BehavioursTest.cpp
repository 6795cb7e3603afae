// Timed animator play, timed self-destruction and the tap behaviours.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/routine/Routines.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerEventData.h"
#include "utils/behaviours/AnimTween.h"
#include "utils/behaviours/DestroyInTime.h"
#include "utils/behaviours/TapAnimTrigger.h"
#include "utils/behaviours/TapFX.h"

namespace
{
    // These tests run scene behaviours with time advanced by hand, so that timed routines end on a
    // known step: four steps of Dt make exactly one second. Taps are delivered by calling
    // OnPointerDown directly, without the UI event path. The tap-effect tests extend the basic
    // fixture with a physics world and a main camera, because the effect appears where the
    // pointer's ray hits a collider.
    constexpr float Dt = 0.25f;

    struct BehavioursFixture : ::testing::Test
    {
        Engine::Routines Routines;
        Engine::Scene Scene{"behaviours"};

        // The routine runner must be current before a test adds a behaviour that starts a timed
        // routine.
        void SetUp() override { Engine::Routines::SetCurrent(&Routines); }
        void TearDown() override { Engine::Routines::SetCurrent(nullptr); }
        void Steps(int count)
        {
            for (int i = 0; i < count; ++i)
                Routines.Step(Dt, Dt);
        }
    };
}

TEST_F(BehavioursFixture, AnimTweenCalledAgainStaysOnUntilEndTimeAfterTheLastCall)
{
    Engine::ScopedLogCapture log;
    Engine::GameObject& object = Scene.CreateObject("anim");
    auto& animator = object.AddComponent<Engine::Animator>();
    auto& tween = object.AddComponent<Modules::Utils::AnimTween>();
    tween.Setup(Engine::PtrOf(&animator), "Pop", 1.0f);
    // Switched off by hand, so that the next check proves Do enables it.
    animator.SetEnabled(false);
    tween.Do();
    EXPECT_TRUE(animator.Enabled());
    // The first call comes at 0 s and the second at 0.5 s. Three more steps reach 1.25 s, past the
    // first call's end at 1.0 s, yet the animator is still on; the fourth reaches 1.5 s, one
    // second after the second call.
    Steps(2);
    tween.Do();
    Steps(3);
    EXPECT_TRUE(animator.Enabled());
    Steps(1);
    EXPECT_FALSE(animator.Enabled());
}

TEST_F(BehavioursFixture, DestroyInTimeDestroysItsObjectAndChildrenAfterLifeTime)
{
    Engine::GameObject& object = Scene.CreateObject("shortLived");
    // These handles turn false once their target is destroyed, so they can be tested afterwards,
    // unlike the plain reference.
    Engine::Ptr<Engine::GameObject> child = object.CreateChild("child").Self();
    Engine::Ptr<Engine::GameObject> self = object.Self();
    // LifeTime keeps its default. The object is alive after 0.75 s and gone after 1.0 s.
    object.AddComponent<Modules::Utils::SceneComponents::DestroyInTime>();
    Steps(3);
    EXPECT_TRUE(self);
    Steps(1);
    EXPECT_FALSE(self);
    EXPECT_FALSE(child);
}

namespace
{
    // Adds what a tap effect needs and works out in advance the ray a tap will follow, so that a
    // test can put a collider on it or leave the world empty.
    struct TapFixture : BehavioursFixture
    {
        Engine::PhysicsWorld Physics;
        Engine::Ray Ray;
        Modules::Utils::TapFX* Tap = nullptr;

        void SetUp() override
        {
            // The override replaces the base version, so the base is called explicitly, first here
            // and last in TearDown.
            BehavioursFixture::SetUp();
            Engine::PhysicsWorld::SetCurrent(&Physics);
            Engine::GameObject& camera = Scene.CreateObject("camera");
            camera.AddComponent<Engine::Camera>().TaggedMain = true;
            // Reset before the ray is computed, so that the ray starts from a known pointer
            // position.
            Engine::Input::Current().Reset();
            Ray = Engine::Camera::Main()->ScreenPointToRay(Engine::Input::Current().Position());
            Tap = &Scene.CreateObject("tapArea").AddComponent<Modules::Utils::TapFX>();
            // The template holds only a name, which is how Splashes finds the spawned objects.
            Tap->Effect = std::make_shared<Engine::ObjectTemplate>(nlohmann::json{{"name", "Splash"}});
        }
        void TearDown() override
        {
            Engine::PhysicsWorld::SetCurrent(nullptr);
            BehavioursFixture::TearDown();
        }
        [[nodiscard]] static std::vector<Engine::Ptr<Engine::GameObject>> Splashes()
        {
            std::vector<Engine::Ptr<Engine::GameObject>> found;
            // Searches the active scene, where the effect is spawned, and looks at root objects
            // only.
            for (auto& root : Engine::SceneManager::Current().ActiveScene().RootObjects())
                if (root->Name() == "Splash")
                    found.push_back(root);
            return found;
        }
    };
}

TEST_F(TapFixture, TapWhoseRayMissesSpawnsNothing)
{
    // Nothing in this test adds a collider, so the ray has nothing to hit.
    Tap->OnPointerDown(Engine::PointerEventData{});
    EXPECT_TRUE(Splashes().empty());
}

TEST_F(TapFixture, TapWhoseRayHitsSpawnsTheEffectAtTheHitPoint)
{
    Engine::GameObject& wall = Scene.CreateObject("wall");
    // Centres the wall on the ray, 10 units out.
    wall.GetTransform().LocalPosition = Ray.GetPoint(10.0f);
    wall.AddComponent<Engine::BoxCollider>();
    Tap->OnPointerDown(Engine::PointerEventData{});
    const auto splashes = Splashes();
    ASSERT_EQ(splashes.size(), 1u);
    const glm::vec3 at = splashes[0]->GetTransform().Position();
    // The hit lies on the face towards the camera, about half a unit before the wall's centre,
    // hence 9.5. The tolerance of 0.6 allows for a ray that meets the box at an angle.
    EXPECT_NEAR(glm::length(at - Ray.GetPoint(9.5f)), 0.0f, 0.6f);
    // Removed here so that a later call to Splashes cannot count it.
    Engine::Destroy(splashes[0]);
}

TEST_F(BehavioursFixture, TapAnimTriggerWithoutAnimatorWarnsOnceAndTakesTheChildsAnimator)
{
    Engine::ScopedLogCapture log;
    Engine::GameObject& button = Scene.CreateObject("button");
    // The animator sits on a child and is never handed to the trigger, which has to find it by
    // itself.
    auto& animator = button.CreateChild("visual").AddComponent<Engine::Animator>();
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->Parameters.push_back({"Tap", "trigger", 0.0f, false});
    // Called once the parameter list is complete and before the animator receives the controller.
    controller->Prepare();
    animator.SetController(controller);
    auto& trigger = button.AddComponent<Modules::Utils::SceneComponents::TapAnimTrigger>();
    trigger.SetTriggerKey("Tap");
    EXPECT_FALSE(animator.GetTrigger("Tap"));
    trigger.OnPointerDown(Engine::PointerEventData{});
    EXPECT_TRUE(animator.GetTrigger("Tap"));
    // A second press shows that the warning is not repeated for each tap.
    trigger.OnPointerDown(Engine::PointerEventData{});
    EXPECT_EQ(trigger.Animator().Get(), &animator);
    int notSet = 0;
    // Counts only the warnings with this text, so unrelated ones do not matter.
    for (const std::string& m : log.Messages(Engine::LogLevel::Warning))
        notSet += m.find("Animator not set") != std::string::npos ? 1 : 0;
    EXPECT_EQ(notSet, 1);
}
