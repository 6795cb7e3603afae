// Unit level labels: the state before the first level, refreshes on point changes, the
// height by level difference to the player, the world tilt, and removal on destruction.
#include <glm/gtc/epsilon.hpp>

#include "../player/PlayerFixture.h"

namespace PlayerTest
{
    namespace
    {
        using V::Progression::Components::LevelChangedSignal;
        using V::Progression::Components::RecalculateLevelSignal;

        // Each test builds its units here, drives them by frames or a direct Update, and reads the
        // result back through the pointers kept in Unit.
        class UnitLabelTest : public PlayerFixture
        {
        protected:
            // The pointers do not own anything: the scene objects hold the label, text and image,
            // so a Unit is usable only while those objects live.
            struct Unit
            {
                Ecs::Entity Entity;
                UnitProgressionUI* Label;
                Engine::Text* Text;
                Engine::Image* Fill;
            };

            // A unit with a label, bound like a spawned unit, at a level.
            Unit MakeLabelledUnit(int level)
            {
                Engine::GameObject& object = Scene.CreateObject("Unit");
                auto& label = object.CreateChild("Label").AddComponent<UnitProgressionUI>();
                auto& text = label.Owner().CreateChild("Level").AddComponent<Engine::Text>();
                auto& fill = label.Owner().CreateChild("Fill").AddComponent<Engine::Image>();
                // The parts are set before Spawn below, because the fresh text and the empty fill
                // are expected on the label before any frame has run.
                label._level = {Engine::PtrOf(&text)};
                label._fill = Engine::PtrOf(&fill);
                auto& element = object.AddComponent<Modules::ViewHub::ViewElement>();
                element._components = {Engine::PtrOf<Modules::ViewHub::ViewComponent>(&label)};
                const Ecs::Entity entity = World().NewEntity();
                element.Spawn(entity, World());
                // The level and the 0.25 are what the label should show, but only after a refresh
                // signal; a test that raises none still sees the fresh state.
                entity.Get<Progression>() = {0.0f, level, 0.25f, 1.0f, nullptr, false};
                entity.Get<Tags::DestructibleTag>();
                return {entity, &label, &text, &fill};
            }

            // Raises both signals. The fill needs only the first one, while the level text waits
            // for the second.
            static void LevelChanged(Ecs::Entity e)
            {
                e.Get<RecalculateLevelSignal>();
                e.Get<LevelChangedSignal>();
            }
        };

        TEST_F(UnitLabelTest, FreshLabelShowsMinusOneWithAnEmptyFillUntilTheFirstRecalculation)
        {
            // The entity already carries level 3, so reading -1 here proves that binding alone
            // does not copy the level into the text.
            const Unit unit = MakeLabelledUnit(3);
            EXPECT_EQ(unit.Text->Value, "-1");
            EXPECT_FLOAT_EQ(unit.Fill->FillAmount, 0.0f);
            EXPECT_EQ(unit.Label->ShownLevel(), -1);
            Frame();
            EXPECT_EQ(unit.Text->Value, "-1") << "nothing changed this frame";

            LevelChanged(unit.Entity);
            Frame();
            EXPECT_EQ(unit.Text->Value, "3");
            EXPECT_FLOAT_EQ(unit.Fill->FillAmount, 0.25f);
        }

        TEST_F(UnitLabelTest, PointsWithoutLevelChangeRefreshOnlyTheFill)
        {
            const Unit unit = MakeLabelledUnit(3);
            LevelChanged(unit.Entity);
            Frame();
            // The level is moved to 4 as well, without LevelChangedSignal. The text staying at 3
            // shows that it follows the signal and not the stored value.
            unit.Entity.Get<Progression>() = {0.0f, 4, 0.75f, 1.0f, nullptr, false};
            unit.Entity.Get<RecalculateLevelSignal>();
            Frame();
            EXPECT_FLOAT_EQ(unit.Fill->FillAmount, 0.75f);
            EXPECT_EQ(unit.Text->Value, "3");
        }

        TEST_F(UnitLabelTest, LabelFloatsTwoUnitsPerLevelAboveThePlayer)
        {
            const PlayerParts player = SpawnPlayer();  // level 1 after its first frame
            Frame();
            // Height is 2 * (unit level - player level). With the player at level 1, level 3 gives
            // 2 * 2 = 4, level 0 gives -2 and an equal level gives 0.
            const struct
            {
                int Level;
                float Height;
            } cases[] = {{3, 4.0f}, {0, -2.0f}, {1, 0.0f}};
            for (const auto& c : cases)
            {
                const Unit unit = MakeLabelledUnit(c.Level);
                // Starting away from zero on each axis makes the check real for level 1 too: its
                // expected zero vector must be written, not left over.
                unit.Label->GetTransform().LocalPosition = {5.0f, 5.0f, 5.0f};
                LevelChanged(unit.Entity);
                Frame();
                EXPECT_EQ(unit.Label->GetTransform().LocalPosition, glm::vec3(0.0f, c.Height, 0.0f)) << "level " << c.Level;
            }
            EXPECT_EQ(player.Label->GetTransform().LocalPosition, glm::vec3(0.0f)) << "the player's own label";
        }

        TEST_F(UnitLabelTest, LabelKeepsItsTiltWhateverWayTheUnitFaces)
        {
            const Unit unit = MakeLabelledUnit(1);
            Engine::Transform& root = TransformOf(unit.Entity);
            root.SetLocalEulerAngles({0.0f, 135.0f, 0.0f});
            // The label's own Update sets the tilt, so no frame is run between turning the unit
            // and checking it.
            unit.Label->Update();
            const glm::quat tilt = Engine::EulerToQuat({52.0f, 0.0f, 0.0f});
            // A quaternion and its negation are the same rotation, so the absolute dot product is
            // compared with 1.
            EXPECT_NEAR(std::abs(glm::dot(unit.Label->GetTransform().Rotation(), tilt)), 1.0f, 1e-5f);
        }

        TEST_F(UnitLabelTest, DestroyedUnitsLabelIsHiddenAndUnbound)
        {
            const Unit unit = MakeLabelledUnit(1);
            unit.Entity.Get<Tags::DestroySignal>();
            // One frame is enough for the signal to hide the label object and take the view
            // component off the entity.
            Frame();
            EXPECT_FALSE(unit.Label->Owner().ActiveSelf());
            EXPECT_FALSE(unit.Entity.Has<UnitProgressionUIView>());
        }
    }
}
