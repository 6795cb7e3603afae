// Enemy arrows: only enemies whose body is not drawn get one, placed where the line toward
// them meets the screen (pulled in from the edge), turned toward them, shrunk with distance,
// numbered with their level and tinted with their colour.
#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include "ecs/Ecs.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Screen.h"
#include "engine/scene/Scene.h"
#include "gameplay/hud/arrows/UpdateEnemyArrowSystem.h"
#include "support/Pipeline.h"

namespace
{
    namespace V = Modules::Vardok;
    using V::UI::SceneComponents::EnemyArrow;
    using V::UI::SceneComponents::EnemyArrowsUI;

    // Camera at the origin looking along +z; the player 20 units ahead of it. At that depth
    // the picture is about 6.5 units wide on each side of the centre.
    constexpr glm::vec3 PlayerAt{0.0f, 0.0f, 20.0f};
    // A share of the screen size, not pixels: 0.1 keeps an arrow between 0.1 and 0.9 of each axis
    // when its point lies past an edge.
    constexpr float Border = 0.1f;
    const Engine::Color Violet{0.6f, 0.2f, 0.9f, 1.0f};

    // Runs the arrow system alone over a small scene. A test calls ShowScreen, adds enemies, steps
    // the pipeline and then reads the arrows of the latest screen.
    class EnemyArrowTest : public ::testing::Test
    {
    protected:
        EnemyArrowTest()
        {
            // The expected positions below multiply viewport shares by this width and height, so
            // they have to change together with it.
            Engine::Screen::Current().Resize(1080, 1920);
            Scene.CreateObject("Camera").AddComponent<Engine::Camera>().TaggedMain = true;
            Engine::GameObject& player = Scene.CreateObject("Player");
            player.GetTransform().LocalPosition = PlayerAt;
            const Ecs::Entity p = Pipe.World.NewEntity();
            p.Get<V::Player::Components::Player>();
            p.Get<Modules::ViewHub::ObjectView>() = {Engine::PtrOf(&player), &player.GetTransform()};

            Pipe.Add<V::UI::Systems::UpdateEnemyArrowSystem>();
            Pipe.Init();
        }
        ~EnemyArrowTest() override
        {
            // The entities hold pointers to scene objects through their views and renderers, so
            // the world goes before the scene.
            Pipe.World.DestroyWorld();
            Scene.DestroyAll();
        }

        // The arrow screen with `slots` arrows, each with a number and a tinted image.
        void ShowScreen(int slots)
        {
            Engine::GameObject& root = Scene.CreateObject("Arrows");
            // A second call builds another screen and points Arrows at it. The helpers below then
            // read only the newest one, while the earlier objects stay in the scene.
            Arrows = &root.AddComponent<EnemyArrowsUI>();
            Arrows->_borderSize = Border;
            for (int i = 0; i < slots; ++i)
            {
                auto& arrow = root.CreateChild("Arrow").AddComponent<EnemyArrow>();
                Engine::GameObject& number = arrow.Owner().CreateChild("Number");
                arrow._numberVisual = Engine::PtrOf(&number);
                arrow._numbers = {Engine::PtrOf(&number.AddComponent<Engine::Text>())};
                arrow._toColor = {Engine::PtrOf(&arrow.Owner().CreateChild("Tint").AddComponent<Engine::Image>())};
                Arrows->_arrows.push_back(Engine::PtrOf(&arrow));
            }
            // Init comes last, once the slots and the border are in place, and binds the screen to
            // an entity of its own.
            Arrows->Init(Pipe.World, Pipe.World.NewEntity());
        }

        // An enemy with a cube body (drawn when in view) or with a body that draws nothing.
        Ecs::Entity AddEnemy(const glm::vec3& at, int level = 1, bool drawable = true)
        {
            Engine::GameObject& object = Scene.CreateObject("Enemy");
            object.GetTransform().LocalPosition = at;
            auto& body = object.AddComponent<Engine::MeshRenderer>();
            // Without a mesh the body is not drawn even in front of the camera, which lets a test
            // get an arrow for an enemy at a position within view.
            if (drawable)
                body.SetMesh("cube");
            const Ecs::Entity e = Pipe.World.NewEntity();
            e.Get<V::Enemy::Components::Enemy>().Color = V::Enemy::Data::EnemyColor{nullptr, Violet, nullptr, nullptr};
            e.Get<Modules::ViewHub::ObjectView>() = {Engine::PtrOf(&object), &object.GetTransform()};
            e.Get<V::Progression::Components::Progression>().Level = level;
            e.Get<Modules::Utils::ObjectRenderer>().Renderer = Engine::PtrOf(&body);
            return e;
        }

        // There is no bounds check: ShowScreen must have run and i must be below its slot count.
        EnemyArrow& Arrow(int i) const { return *Arrows->_arrows[i]; }
        bool Shown(int i) const { return Arrow(i).Owner().ActiveSelf(); }
        int ShownCount() const
        {
            int n = 0;
            for (int i = 0; i < static_cast<int>(Arrows->_arrows.size()); ++i)
                n += Shown(i) ? 1 : 0;
            return n;
        }
        // Measured in pixels from the screen centre, so a viewport share of 0.5 corresponds to 0.
        glm::vec3 ArrowPosition(int i) const { return Arrow(i).GetTransform().LocalPosition; }
        const std::string& Number(int i) const { return Arrow(i)._numbers[0]->Value; }

        Engine::Scene Scene{"Hud"};
        TestSupport::Pipeline Pipe;
        EnemyArrowsUI* Arrows = nullptr;
    };

    TEST_F(EnemyArrowTest, EnemyInViewHasNoArrowUntilItLeavesTheScreen)
    {
        ShowScreen(3);
        // At depth 25 the half width is about 6.5 * 25 / 20 = 8.1 units, so x = 2 is clearly in
        // view.
        const Ecs::Entity enemy = AddEnemy({2.0f, 0.0f, 25.0f}, 4);
        Pipe.Step();
        EXPECT_EQ(ShownCount(), 0);

        // Only the position changes. At depth 20 the view ends near x = 6.5, so x = 15 takes the
        // body off screen and the next step must show the arrow.
        enemy.Get<Modules::ViewHub::ObjectView>().Transform->LocalPosition = {15.0f, 0.0f, 20.0f};
        Pipe.Step();
        ASSERT_TRUE(Shown(0));
        EXPECT_EQ(ShownCount(), 1);
        EXPECT_EQ(Number(0), "4");
        EXPECT_EQ(Arrow(0)._toColor[0]->Tint, Violet);
    }

    TEST_F(EnemyArrowTest, ArrowForAPointPastTheEdgeIsPulledInByTheBorder)
    {
        ShowScreen(2);
        AddEnemy({15.0f, 0.0f, 20.0f});   // the 12-unit point projects past the right edge
        AddEnemy({-15.0f, 0.0f, 20.0f});  // and past the left one
        Pipe.Step();
        ASSERT_EQ(ShownCount(), 2);
        // The right arrow stops at share 0.9, which is (0.9 - 0.5) * 1080 = 432 pixels from the
        // centre; the left one stops at share 0.1, which is -432.
        EXPECT_NEAR(ArrowPosition(0).x, (0.5f - Border) * 1080.0f, 1e-3f);
        EXPECT_NEAR(ArrowPosition(1).x, (Border - 0.5f) * 1080.0f, 1e-3f);
        EXPECT_NEAR(ArrowPosition(0).y, 0.0f, 1e-3f) << "a coordinate inside the screen is kept";
        // Turned toward the enemy: a quarter turn one way for the right, the other for the left.
        EXPECT_NEAR(Arrow(0).GetTransform().LocalEulerAngles().z, 90.0f, 1e-2f);
        // The angle is read back in the range from 0 to 360, so a quarter turn the other way
        // appears as 270 and not -90.
        EXPECT_NEAR(Arrow(1).GetTransform().LocalEulerAngles().z, 270.0f, 1e-2f);

        // The turn is set by hand and Update is called directly, so this part checks the arrow
        // component without relying on the system's angle.
        Arrow(0).Owner().GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
        Arrow(0).Update();
        // The world rotation is read, not the local one: the parent is turned by 90 degrees, so
        // the number must turn back by as much to stay upright.
        const glm::quat number = Arrow(0)._numberVisual->GetTransform().Rotation();
        EXPECT_NEAR(std::abs(number.w), 1.0f, 1e-5f) << "the number stays upright";
    }

    TEST_F(EnemyArrowTest, ArrowWhosePointFallsOnScreenStaysAtThatPoint)
    {
        // With the player at z = 20, the point 12 units toward this enemy is about (0.96, 0, 8.0).
        // The half width there is about 2.6, so its horizontal share is near 0.5 + 0.5 * 0.96 /
        // 2.6 = 0.68.
        ShowScreen(1);
        // Behind the camera, so its body is not drawn, but the 12-unit point is in view.
        AddEnemy({2.0f, 0.0f, -5.0f});
        Pipe.Step();
        ASSERT_TRUE(Shown(0));
        // The screen keeps the viewport point it worked out; with a single enemy in the world it
        // can only be this enemy's.
        const glm::vec2 point = Arrows->_targetViewportPos;
        ASSERT_GT(point.x, 0.0f);
        ASSERT_LT(point.x, 1.0f);
        EXPECT_GT(point.x, 0.5f + Border) << "well inside, not at an edge";
        EXPECT_NEAR(ArrowPosition(0).x, (point.x - 0.5f) * 1080.0f, 1e-3f);
        EXPECT_NEAR(ArrowPosition(0).y, (point.y - 0.5f) * 1920.0f, 1e-3f);
    }

    TEST_F(EnemyArrowTest, ArrowShrinksWithTheEnemysDistance)
    {
        // The scale is 10 / distance held between 0.5 and 1: 5 units would give 2 and is cut to 1,
        // 15 gives 0.667, and 40 would give 0.25 and is raised to 0.5.
        const struct
        {
            float Distance;
            float Scale;
        } cases[] = {{5.0f, 1.0f}, {15.0f, 10.0f / 15.0f}, {40.0f, 0.5f}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.Distance);
            ShowScreen(1);
            // The body draws nothing because at 5 units from the player the enemy is inside the
            // view, where a drawn body would get no arrow.
            const Ecs::Entity enemy = AddEnemy(PlayerAt + glm::vec3(c.Distance, 0.0f, 0.0f), 1, false);
            Pipe.Step();
            ASSERT_TRUE(Shown(0));
            EXPECT_TRUE(glm::all(glm::epsilonEqual(Arrow(0).GetTransform().LocalScale, glm::vec3(c.Scale), 1e-4f)));
            // The marker is removed so that the next pass has only its own enemy; otherwise this
            // one could take the single slot and the scale would be for the wrong distance.
            enemy.Del<V::Enemy::Components::Enemy>();
        }
    }

    TEST_F(EnemyArrowTest, OnlyTheFirstTwentyEnemiesAndNoMoreThanTheSlotsGetArrows)
    {
        // With 22 slots and 25 enemies, neither number explains a result of 20, so the limit on
        // enemies is what is seen.
        ShowScreen(22);
        // All of them lie past the right edge, from x = 15 to x = 39. The level equals the index,
        // so "19" in slot 19 also shows that slots follow the order of creation.
        for (int i = 0; i < 25; ++i)
            AddEnemy({15.0f + static_cast<float>(i), 0.0f, 20.0f}, i);
        Pipe.Step();
        EXPECT_EQ(ShownCount(), 20);
        EXPECT_FALSE(Shown(20));
        EXPECT_EQ(Number(19), "19");

        // The same 25 enemies now meet a screen with 3 slots, so the slot count becomes the
        // smaller limit.
        ShowScreen(3);
        Pipe.Step();
        EXPECT_EQ(ShownCount(), 3);
    }

    TEST_F(EnemyArrowTest, LevelLabelIsRewrittenOnlyWhenTheLevelChanges)
    {
        ShowScreen(1);
        const Ecs::Entity enemy = AddEnemy({15.0f, 0.0f, 20.0f}, 2);
        Pipe.Step();
        EXPECT_EQ(Number(0), "2");
        // A value written by hand reveals a rewrite: had the next step set the text or the tint
        // again, these marks would be gone.
        Arrow(0)._numbers[0]->Value = "drawn";
        Arrow(0)._toColor[0]->Tint = Engine::Colors::Black;
        Pipe.Step();
        EXPECT_EQ(Number(0), "drawn");
        EXPECT_EQ(Arrow(0)._toColor[0]->Tint, Engine::Colors::Black) << "an unchanged colour is not retinted";

        // The level is changed in the component with no signal raised, so the system has to notice
        // the difference by itself.
        enemy.Get<V::Progression::Components::Progression>().Level = 3;
        Pipe.Step();
        EXPECT_EQ(Number(0), "3");
    }

    TEST_F(EnemyArrowTest, AllArrowsHideWhenNoEnemyIsLeft)
    {
        ShowScreen(2);
        const Ecs::Entity a = AddEnemy({15.0f, 0.0f, 20.0f});
        const Ecs::Entity b = AddEnemy({-15.0f, 0.0f, 20.0f});
        Pipe.Step();
        ASSERT_EQ(ShownCount(), 2);
        // Losing the marker is enough to drop an enemy; its entity, view and scene object all
        // remain.
        a.Del<V::Enemy::Components::Enemy>();
        Pipe.Step();
        EXPECT_EQ(ShownCount(), 1);
        b.Del<V::Enemy::Components::Enemy>();
        // This step finds no enemy at all and must still hide the arrow left over from the step
        // before.
        Pipe.Step();
        EXPECT_EQ(ShownCount(), 0);
    }
}
