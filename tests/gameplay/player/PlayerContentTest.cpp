// The authored player, camera rig and hit phrases load cleanly and fit together: the
// template binds a complete player, its animator drives the model, the strike lands within
// its cool-down, and the zone table covers every level of the player's table.
#include <algorithm>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/runtime/EngineTypes.h"
#include "gameplay/CombatTypes.h"
#include "gameplay/player/PlayerTypes.h"
#include "gameplay/GameplayAssetTypes.h"
#include "utils/cameras/CameraUtilsProvider.h"
#include "view/hub/References.h"

#include "PlayerFixture.h"

namespace PlayerTest
{
    namespace
    {
        // Loads authored templates by path into the fixture's scene and checks what comes out.
        // Each test instantiates one template, inspects its components and expects the captured
        // log to be empty, so a complaint logged while loading or binding fails it as surely as a
        // wrong value does. The asset database has to be current and know the gameplay types
        // before the first load, which the constructor sees to.
        class PlayerContentTest : public PlayerFixture
        {
        protected:
            // The base fixture has already built its world and pipeline by now, and Log is
            // constructed after that, so the capture starts with the assets and not with the
            // fixture's own set-up.
            PlayerContentTest()
            {
                Engine::AssetDatabase::SetCurrent(&Assets);
                Engine::TypeRegistry& types = Assets.Types();
                RegisterGameplayAssetTypes(types);
            }
            // This body runs before Assets is destroyed, so the current pointer is cleared while
            // the database still exists. The base destructor empties the world and the scene
            // afterwards, with no database current.
            ~PlayerContentTest() override { Engine::AssetDatabase::SetCurrent(nullptr); }

            Engine::GameObject& Instantiate(const std::string& path)
            {
                Engine::Ptr<Engine::GameObject> object = Assets.Instantiate(Assets.LoadTemplate(path), Scene);
                // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function
                // that returns a value. The path in the message tells which template failed.
                EXPECT_TRUE(object) << path;
                return *object;
            }

            Engine::AssetDatabase Assets;
            Engine::ScopedLogCapture Log;
        };

        TEST_F(PlayerContentTest, TemplateBindsACompletePlayerWithoutComplaint)
        {
            Engine::GameObject& object = Instantiate("templates/units/player.json");
            object.GetTransform().LocalPosition = {0.0f, GroundY, 0.0f};
            const Ecs::Entity e = World().NewEntity();
            // No frame is run in this test, so the checks below see the state straight after the
            // spawn, before a system has touched the entity.
            object.GetComponent<Modules::ViewHub::ViewElement>()->Spawn(e, World());
            // The streamed message is evaluated only when the check fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(Log.Records().empty()) << Log.Records().front().Message;

            const PlayerMarker& player = e.Get<PlayerMarker>();
            ASSERT_TRUE(player.Fov);
            // Fatal, since the timing checks at the end of the test go through this pointer.
            ASSERT_TRUE(player.Animator);
            EXPECT_TRUE(e.Has<V::Weapon::Components::EntityInRange>());
            EXPECT_TRUE(e.Has<UnitProgressionUIView>());
            EXPECT_TRUE(e.Has<PlayerAttackedTag>());
            EXPECT_TRUE(e.Has<Modules::Utils::ObjectMaterial>()) << "the body turns grey when destroyed";
            const Progression& p = e.Get<Progression>();
            ASSERT_TRUE(p.Visual);
            EXPECT_EQ(p.Visual->Name(), "Model");
            EXPECT_NE(object.GetComponent<Modules::Utils::CameraShake>(), nullptr);

            // The zone table reaches the player's highest level, so the zone grows to the end.
            const auto& weapon = *e.Get<V::Weapon::Components::FOV>().Config;
            const auto& levels = *e.Get<V::Unit::Components::Unit>().ProgressionConfig;
            ASSERT_FALSE(levels.ForNextLevel.empty());
            // Takes the maximum instead of the last row, so the check does not depend on the order
            // of the table. An empty table would leave 0 here and let a single zone row pass,
            // hence the assertion above.
            int highest = 0;
            for (const auto& row : levels.ForNextLevel)
                highest = std::max(highest, row.Level());
            // Asks for one row more than the highest level number: a highest level of 12 needs at
            // least 13 rows.
            EXPECT_GE(static_cast<int>(weapon.ConfigForEachLevel.size()), highest + 1);

            // The strike lands before the cool-down lets the player walk or strike again.
            const float landing = weapon.AdditionalAttackWaitTime + player.Animator->_config->HitFinish.Length() *
                                                                        player.Animator->_config->PercentOfOriginalSpeed;
            EXPECT_GT(player.Animator->AttackSetupTime(), 0.0f);
            // With the fixture's own figures the landing would be 0.3 + 0.5 * 0.8 = 0.7 s. The
            // authored value may exceed the set-up time by the system's margin at most.
            EXPECT_LE(landing, player.Animator->AttackSetupTime() + V::Player::Systems::PlayerAttackProcessing::AttackMargin);
        }

        TEST_F(PlayerContentTest, AnimatorWalksTheModelsLimbs)
        {
            Engine::GameObject& object = Instantiate("templates/units/player.json");
            const Ecs::Entity e = World().NewEntity();
            object.GetComponent<Modules::ViewHub::ViewElement>()->Spawn(e, World());
            Engine::Transform* arm = object.GetTransform().Find("Model/Body/ArmL");
            ASSERT_NE(arm, nullptr);
            // Find("Model") needs no null check of its own, because the longer path through the
            // same child was found and asserted above.
            auto* animator = object.GetTransform().Find("Model")->Owner().GetComponent<Engine::Animator>();
            ASSERT_NE(animator, nullptr);
            e.Get<PlayerMarker>().Animator->MovementStart();
            float swing = 0.0f;
            // 40 steps of 1/60 s cover about 0.67 s of the walk. The animator is stepped directly
            // and the pipeline stays out of it.
            for (int i = 0; i < 40; ++i)
            {
                animator->Step(1.0f / 60.0f, 1.0f / 60.0f);
                // Euler angles may come back in the range up to 360, so values above 180 are
                // folded: 350 becomes -10 and counts as a swing of 10. The peak is kept, because
                // the arm may be near its rest pose at the last step.
                swing = std::max(swing, std::abs(arm->LocalEulerAngles().x > 180.0f ? arm->LocalEulerAngles().x - 360.0f
                                                                                  : arm->LocalEulerAngles().x));
            }
            EXPECT_GT(swing, 10.0f) << "the walk swings the arm";
            EXPECT_TRUE(Log.Records().empty()) << Log.Records().front().Message;
        }

        TEST_F(PlayerContentTest, CameraRigRegistersTheGameplayCameraUnderIdOneWithAFramingBody)
        {
            Engine::GameObject& rig = Instantiate("templates/cameras/camera_rig.json");
            auto* bindings = rig.GetComponent<Modules::CameraUtils::CameraBindings>();
            ASSERT_NE(bindings, nullptr);
            // Looks the camera up by ID, so its place in the list does not matter.
            const auto gameplay = std::find_if(bindings->Cameras.begin(), bindings->Cameras.end(), [](const auto& c) { return c.ID == 1; });
            ASSERT_NE(gameplay, bindings->Cameras.end());
            ASSERT_TRUE(gameplay->Camera);
            // The cast gives null both for a missing body and for one of another type, so one
            // check covers both.
            EXPECT_NE(dynamic_cast<Engine::FramingBody*>(gameplay->Camera->Body()), nullptr);
            EXPECT_EQ(rig.GetComponent<Modules::CameraUtils::CameraUtilsProvider>()->_cameraBindings.Get(), bindings);
            // The fixture's constructor sets this static to null, so a value here can only have
            // come from instantiating the rig.
            EXPECT_TRUE(Modules::Utils::CameraShake::ImpulseSource);
            EXPECT_TRUE(Log.Records().empty()) << Log.Records().front().Message;
        }

        TEST_F(PlayerContentTest, HitPhrasesStartHiddenAndLetThePointerThrough)
        {
            Engine::GameObject& root = Instantiate("templates/ui/hit_phrases.json");
            auto* phrases = root.GetComponent<V::UI::SceneComponents::HitPhraseUI>();
            ASSERT_NE(phrases, nullptr);
            ASSERT_TRUE(phrases->_getBigger);
            ASSERT_FALSE(phrases->_phraseForEachStreak.empty());
            // A copy, so that adding the extra phrase for the loop leaves the component's own list
            // unchanged.
            std::vector<Engine::Ptr<Engine::Text>> all = phrases->_phraseForEachStreak;
            all.push_back(phrases->_getBigger);
            for (const auto& text : all)
            {
                // Fatal, because the handle is dereferenced in the next checks; the first empty
                // entry ends the test.
                ASSERT_TRUE(text);
                EXPECT_FLOAT_EQ(text->Alpha(), 0.0f) << text->Value;
                EXPECT_FALSE(text->RaycastTarget) << text->Value;
            }
            EXPECT_TRUE(Log.Records().empty()) << Log.Records().front().Message;
        }
    }
}
