// The level-clearing bar and the level label: the share of the starting enemies defeated,
// the count alive, the fill shown only past zero, refreshes only on spawn and destruction.
#include <gtest/gtest.h>

#include "ecs/Ecs.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "gameplay/hud/bar/CurrentLevelPanel.h"
#include "gameplay/hud/bar/ProgressBarUI.h"
#include "gameplay/hud/bar/UpdateProgressBarSystem.h"
#include "levels/progress/ProgressionInfo.h"
#include "support/Pipeline.h"

namespace
{
    namespace V = Modules::Vardok;
    using V::UI::SceneComponents::ProgressBarUI;
    using EnemyMarker = V::Enemy::Components::Enemy;

    // Holds a bar built by hand, the system that refreshes it, and a list of living enemies from
    // which KillEnemy takes.
    class ProgressBarTest : public ::testing::Test
    {
    protected:
        static constexpr float AnimationTime = 0.5f;

        ProgressBarTest()
        {
            // The current tweens are a global pointer to this fixture's member, so the destructor
            // must clear it before the member goes away.
            Engine::Tweens::SetCurrent(&Tweens);
            Engine::GameObject& root = Scene.CreateObject("Bar");
            Bar = &root.AddComponent<ProgressBarUI>();
            Slider = &root.CreateChild("Slider").AddComponent<Engine::Slider>();
            Slider->MinValue = 0.0f;
            Fill = &Slider->Owner().CreateChild("Fill").AddComponent<Engine::Image>();
            Count = &root.CreateChild("Count").AddComponent<Engine::Text>();
            Bar->_slider = Engine::PtrOf(Slider);
            Bar->_fill = Engine::PtrOf(Fill);
            Bar->_numberOfEnemies = Engine::PtrOf(Count);
            // Frame advances the tweens by this same time, so one call carries a slider animation
            // to its end.
            Bar->_animationTime = AnimationTime;

            Pipe.Add<V::UI::Systems::UpdateProgressBarSystem>();
            // Both signals last a single frame. Were they to stay, later frames would refresh the
            // bar again and the tests for untouched frames would mean nothing.
            Pipe.OneFrame<Modules::LevelSpawner::LevelSpawnedSignal>().OneFrame<V::Components::DestroySignal>();
            Pipe.Init();
        }
        ~ProgressBarTest() override
        {
            Pipe.World.DestroyWorld();
            Scene.DestroyAll();
            Engine::Tweens::SetCurrent(nullptr);
        }

        // Kept out of the constructor so that a test can dirty the bar or spawn a level before the
        // screen is bound.
        void ShowScreen() { Bar->Init(Pipe.World, Pipe.World.NewEntity()); }
        // The new enemy is not put in Enemies; a caller that wants KillEnemy to reach it must push
        // it there.
        Ecs::Entity AddEnemy()
        {
            const Ecs::Entity e = Pipe.World.NewEntity();
            e.Get<EnemyMarker>();
            return e;
        }
        // The signal sits on an entity of its own and is raised once, after all the enemies exist,
        // so the starting count includes each of them.
        void SpawnLevel(int enemies)
        {
            for (int i = 0; i < enemies; ++i)
                Enemies.push_back(AddEnemy());
            Pipe.World.NewEntity().Get<Modules::LevelSpawner::LevelSpawnedSignal>();
        }
        // The enemy destructor's effect: the marker is gone, the signal stays for the frame.
        void KillEnemy()
        {
            // Enemies must not be empty, since back() and pop_back() on an empty vector are
            // undefined.
            Ecs::Entity e = Enemies.back();
            Enemies.pop_back();
            // The signal is added before the marker is removed, so the entity has a component
            // throughout and is still there for the system to see.
            e.Get<V::Components::DestroySignal>();
            e.Del<EnemyMarker>();
        }
        // One frame, then the tweens play out.
        void Frame()
        {
            Pipe.Step();
            Tweens.Step(AnimationTime, AnimationTime);
        }

        Engine::Tweens Tweens;
        Engine::Scene Scene{"Hud"};
        TestSupport::Pipeline Pipe;
        ProgressBarUI* Bar = nullptr;
        Engine::Slider* Slider = nullptr;
        Engine::Image* Fill = nullptr;
        Engine::Text* Count = nullptr;
        std::vector<Ecs::Entity> Enemies;
    };

    TEST_F(ProgressBarTest, FreshBarShowsMinusOneWithTheFillHidden)
    {
        // Both values are dirtied first, so the zero slider and the hidden fill come from Init and
        // not from the defaults.
        Bar->_value = 0.7f;
        Slider->SetValue(0.7f);
        ShowScreen();
        EXPECT_EQ(Count->Value, "-1");
        EXPECT_FALSE(Fill->Owner().ActiveSelf());
        EXPECT_FLOAT_EQ(Slider->Value(), 0.0f);
    }

    TEST_F(ProgressBarTest, BarFillsByTheShareOfStartingEnemiesDefeated)
    {
        ShowScreen();
        SpawnLevel(4);
        Frame();
        EXPECT_EQ(Count->Value, "4");
        // Nobody is defeated yet, so the share is (4 - 4) / 4 = 0, and at exactly zero the fill
        // stays hidden.
        EXPECT_FLOAT_EQ(Bar->_value, 0.0f);
        EXPECT_FALSE(Fill->Owner().ActiveSelf());

        KillEnemy();
        // Only the pipeline runs here, without the tweens, to catch the slider before its
        // animation has moved.
        Pipe.Step();
        EXPECT_FLOAT_EQ(Slider->Value(), 0.0f) << "the slider tweens, it does not jump";
        // Halfway through, the value is only required to lie strictly between 0 and (4 - 3) / 4 =
        // 0.25, which leaves the easing curve free.
        Tweens.Step(AnimationTime / 2, AnimationTime / 2);
        EXPECT_GT(Slider->Value(), 0.0f);
        EXPECT_LT(Slider->Value(), 0.25f);
        Tweens.Step(AnimationTime / 2, AnimationTime / 2);
        EXPECT_FLOAT_EQ(Slider->Value(), 0.25f);
        EXPECT_EQ(Count->Value, "3");
        EXPECT_TRUE(Fill->Owner().ActiveSelf());

        // Two deaths in one frame are counted together: one enemy is left, so the share is (4 - 1)
        // / 4 = 0.75.
        KillEnemy();
        KillEnemy();
        Frame();
        EXPECT_FLOAT_EQ(Slider->Value(), 0.75f);
        EXPECT_EQ(Count->Value, "1");
    }

    TEST_F(ProgressBarTest, OnlySpawnAndDestructionFramesRefreshTheBar)
    {
        ShowScreen();
        SpawnLevel(4);
        Frame();
        // A text written by hand shows whether a frame redraws the count.
        Count->Value = "drawn";
        AddEnemy();  // a later wave arrives without any destruction
        Frame();
        EXPECT_EQ(Count->Value, "drawn");

        // Any destruction, a prop's too, refreshes the bar with the current count.
        const Ecs::Entity prop = Pipe.World.NewEntity();
        // The prop never had the enemy marker, so the count still rises to 4 + 1 = 5, now
        // including the enemy that arrived unnoticed.
        prop.Get<V::Components::DestroySignal>();
        Frame();
        EXPECT_EQ(Count->Value, "5");

        Count->Value = "drawn";
        // The signal asks for a refresh, but 5 enemies are still alive and the share is still (4 -
        // 5) / 4 = -0.25, so the text is left alone.
        Pipe.World.NewEntity().Get<V::Components::DestroySignal>();
        Frame();
        EXPECT_EQ(Count->Value, "drawn") << "an unchanged value is not redrawn";
    }

    TEST_F(ProgressBarTest, LaterWaveAboveTheStartingCountGivesANegativeShareWithTheFillHidden)
    {
        ShowScreen();
        SpawnLevel(4);
        Frame();
        // This kill brings the slider to 0.25 first, so its return to the minimum at the end is a
        // real change.
        KillEnemy();
        Frame();
        Enemies.push_back(AddEnemy());
        Enemies.push_back(AddEnemy());
        Enemies.push_back(AddEnemy());  // 6 alive of a starting 4
        KillEnemy();
        Frame();
        // One of the six dies, leaving five: (4 - 5) / 4 = -0.25. The bar keeps the negative
        // share, while the slider ends at its minimum.
        EXPECT_FLOAT_EQ(Bar->_value, -0.25f);
        EXPECT_EQ(Count->Value, "5");
        EXPECT_FALSE(Fill->Owner().ActiveSelf());
        EXPECT_FLOAT_EQ(Slider->Value(), Slider->MinValue);
    }

    TEST_F(ProgressBarTest, LevelSpawnedBeforeTheScreenIsShownOnceTheScreenExists)
    {
        SpawnLevel(2);
        Frame();
        // A second frame makes sure that the spawn signal is gone before the screen appears.
        Frame();
        ShowScreen();
        EXPECT_EQ(Count->Value, "-1");
        // No signal is raised in this frame, yet the new screen must catch up from the kept count.
        Frame();
        EXPECT_EQ(Count->Value, "2") << "the starting count kept from the spawn frame";
        KillEnemy();
        Frame();
        // (2 - 1) / 2 = 0.5 holds only if the starting count of 2 outlived the frames without a
        // screen.
        EXPECT_FLOAT_EQ(Slider->Value(), 0.5f);
    }

    TEST_F(ProgressBarTest, NextLevelRearmsTheStartingCount)
    {
        ShowScreen();
        SpawnLevel(4);
        Frame();
        while (!Enemies.empty())
            KillEnemy();
        Frame();
        EXPECT_FLOAT_EQ(Slider->Value(), 1.0f);

        // The starting count must become 2 again. With the old 4 the share would be (4 - 2) / 4 =
        // 0.5 and the bar would open half full.
        SpawnLevel(2);
        Frame();
        EXPECT_FLOAT_EQ(Slider->Value(), 0.0f);
        EXPECT_EQ(Count->Value, "2");
        EXPECT_FALSE(Fill->Owner().ActiveSelf());
    }

    TEST(CurrentLevelPanelTest, ShowsThePrefixThenTheLevelCountedFromOne)
    {
        Engine::Scene scene{"Hud"};
        Engine::GameObject& object = scene.CreateObject("Level");
        auto& panel = object.AddComponent<V::UI::CurrentLevelPanel>();
        auto& text = object.AddComponent<Engine::Text>();
        panel._view = Engine::PtrOf(&text);
        panel._levelPrefix = "Level ";
        // The level is a static value shared by the whole process, so it is saved here and put
        // back at the end. The checks between are EXPECT, which do not return early.
        const int saved = Modules::PlayerLevel::ProgressionInfo::CurrentLevel;
        Modules::PlayerLevel::ProgressionInfo::CurrentLevel = 4;
        panel.UpdateView();
        EXPECT_EQ(text.Value, "Level 5");
        // Prefix and number are joined with nothing between them: the space in "Level 5" belongs
        // to the prefix, and "LVL" with level 0 gives "LVL1".
        panel._levelPrefix = "LVL";
        Modules::PlayerLevel::ProgressionInfo::CurrentLevel = 0;
        panel.UpdateView();
        EXPECT_EQ(text.Value, "LVL1");
        Modules::PlayerLevel::ProgressionInfo::CurrentLevel = saved;
    }
}
