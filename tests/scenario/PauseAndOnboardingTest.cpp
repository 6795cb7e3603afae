// The whole game booted from build scene 0 on a fresh save and played through its screens:
// the pause (window focus, the corner button, the back key, the panel's buttons) and the
// first-play hint.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/PreferenceStore.h"
#include "engine/scene/Transform.h"
#include "flow/states/GameStates.h"
#include "flow/states/StateFactory.h"
#include "gameplay/onboarding/OnboardingHintUI.h"
#include "gameplay/unit/Enemy.h"
#include "gameplay/unit/Player.h"
#include "input/taps/TapSignals.h"
#include "scenario/HeadlessGame.h"
#include "ui/core/ScreenComponents.h"
#include "ui/pause/PauseMenuButton.h"
#include "ui/pause/PauseSignals.h"
#include "ui/screens/ECSUIScreen.h"
#include "view/hub/ObjectView.h"

using namespace Modules;

namespace
{
    // Screen points of the shipped layout at 1080 x 1920.
    constexpr glm::vec2 Centre{540, 700};
    constexpr glm::vec2 PauseCorner{990, 1835};
    constexpr glm::vec2 ResumeButton{540, 1130};
    constexpr glm::vec2 QuitButton{540, 610};

    // GoogleTest builds a new fixture for every TEST_F, so each test boots a game of its own and
    // has to reach the gameplay screen itself through StartPlay.
    struct GameOnAFreshSave : ::testing::Test
    {
        Scenario::HeadlessGame Game{""};

        // Finds the active screen with this layer and ID: (0, 0) is the start screen, (0, 1) the
        // gameplay screen and (1, 0) the pause panel. Null means that none is active right now,
        // which lets callers poll it as a condition.
        UICoreECS::ECSUIScreen* Screen(int layer, int id) const
        {
            // StartPlay polls this straight after boot, so the check has to come before the world
            // is asked for a filter.
            if (Modules::Root::ECS::EcsStartup::Running().empty())
                return nullptr;  // before the game scene
            auto& screens = Game.World().GetFilter<Ecs::Filter<Ecs::Inc<UICoreECS::UIScreen>>>();
            for (int i : screens)
            {
                const UICoreECS::UIScreen& s = screens.Get1(i);
                if (s.Layer == layer && s.ID == id && s.Active)
                    return s.Screen.Get();
            }
            return nullptr;
        }
        // The pause panel with its buttons showing.
        bool PanelUp() const
        {
            UICoreECS::ECSUIScreen* panel = Screen(1, 0);
            // An active panel screen is not enough: a menu button must also be found beneath it.
            // The null test goes first, so the answer is simply false while there is no panel.
            return panel && panel->Owner().GetComponentInChildren<Pause::SceneComponents::PauseMenuButton>() != nullptr;
        }
        // The pause is a single GamePaused in the world. Exactly one is required, so a doubled
        // pause would read as not paused here.
        bool Paused() const { return Game.Count<Pause::Components::GamePaused>() == 1; }
        // Boots to the start screen and touches it.
        void StartPlay()
        {
            ASSERT_TRUE(Game.Booted);
            // Waits at most 300 frames and stops on the first one that has the start screen, so a
            // slow load costs only the frames it needs.
            for (int i = 0; i < 300 && !Screen(0, 0); ++i)
                Game.Frames(1);
            ASSERT_NE(Screen(0, 0), nullptr) << "the start screen";
            Game.Frames(30);  // the loading view fades out
            Game.Tap(Centre);
            Game.Frames(2);
            ASSERT_EQ(Game.Count<EventGroup::GamePlayState>(), 1);
            ASSERT_NE(Screen(0, 1), nullptr) << "the gameplay screen";
        }
        // Returns a copy, so a position taken before a pause can be compared with one read after
        // it.
        glm::vec3 Where(Ecs::Entity e) const { return e.Get<ViewHub::ObjectView>().Transform->Position(); }
        // Null means there is no active gameplay screen or no hint on it. A hidden hint is still
        // returned, which the restart check relies on when it asks for Visible() to be false.
        Vardok::Onboarding::SceneComponents::OnboardingHintUI* Hint() const
        {
            UICoreECS::ECSUIScreen* gameplay = Screen(0, 1);
            return gameplay ? gameplay->Owner().GetComponentInChildren<Vardok::Onboarding::SceneComponents::OnboardingHintUI>(true)
                            : nullptr;
        }
    };
}

TEST_F(GameOnAFreshSave, LosingFocusFreezesTheWorldAndTheMenuKeepsThePointerFromTheJoystick)
{
    StartPlay();
    Game.Frames(30);
    const Ecs::Entity player = Game.First<Vardok::Player::Components::Player>();
    const Ecs::Entity enemy = Game.First<Vardok::Enemy::Components::Enemy>();
    ASSERT_TRUE(player.IsAlive() && enemy.IsAlive());
    EXPECT_TRUE(Engine::Application::Current().HandlesBack()) << "Esc opens the menu instead of quitting";

    Engine::Application::Current().SetFocused(false);
    Game.Frames(1);
    ASSERT_TRUE(Paused());
    EXPECT_TRUE(PanelUp());
    EXPECT_EQ(Engine::Clock::Current().TimeScale(), 0.0f);
    // Time and positions are taken after the frame that applied the pause, so the checks below can
    // demand exact equality instead of a tolerance.
    const double time = Engine::Clock::Current().TimeAsDouble();
    const glm::vec3 playerAt = Where(player);
    const glm::vec3 enemyAt = Where(enemy);

    // A drag over the panel's backdrop.
    Game.Press(Centre);
    Game.Frames(1);
    EXPECT_EQ(Game.Count<UserInput::OnScreenTapDown>(), 0) << "the menu took the press";
    // Moves 6 pixels a frame for 40 frames, 240 in all, which is where the release below happens.
    // A drag this long would walk the player if the joystick received it.
    for (int i = 1; i <= 40; ++i)
    {
        Game.Move(Centre + glm::vec2(6.0f * static_cast<float>(i), 0.0f));
        Game.Frames(1);
    }
    EXPECT_EQ(Game.Count<UserInput::OnScreenHold>(), 0);
    Game.Release(Centre + glm::vec2(240, 0));
    Game.Frames(1);
    EXPECT_EQ(Game.Count<UserInput::OnScreenTapUp>(), 0);
    // 42 frames have run since the snapshot: one for the press, 40 for the drag and one for the
    // release.
    EXPECT_EQ(Engine::Clock::Current().TimeAsDouble(), time) << "game time stands still";
    EXPECT_EQ(Where(player), playerAt);
    EXPECT_EQ(Where(enemy), enemyAt) << "navigation agents stop";

    Engine::Application::Current().SetFocused(true);
    Game.Frames(5);
    EXPECT_TRUE(Paused()) << "coming back shows the menu until the player resumes";

    Game.Tap(ResumeButton);
    Game.Frames(1);
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(PanelUp());
    EXPECT_EQ(Engine::Clock::Current().TimeScale(), 1.0f);
    Game.Frames(60);
    // Sixty frames are about one second of game time, and 0.9 leaves room for rounding and for the
    // frame that resumes.
    EXPECT_GT(Engine::Clock::Current().TimeAsDouble(), time + 0.9);
    EXPECT_NE(Where(enemy), enemyAt) << "the enemies go on";
    // Checked after a second of running time, not right after the resume, so a drag that had been
    // stored during the pause would have had time to move the player.
    EXPECT_EQ(Where(player), playerAt) << "the drag on the menu never reached the joystick";
}

TEST_F(GameOnAFreshSave, TheCornerButtonPausesTheBackKeyTogglesAndQuitLeaves)
{
    StartPlay();
    Game.Frames(10);
    // No Frames call follows, so the checks rely on Tap itself carrying the press through to the
    // pause.
    Game.Tap(PauseCorner);
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(PanelUp());
    EXPECT_EQ(Game.Count<UserInput::OnScreenTapDown>() + Game.Count<UserInput::OnScreenHold>(), 0);

    Engine::Application::Current().PressBack();
    Game.Frames(1);
    EXPECT_FALSE(Paused()) << "back closes the menu";
    EXPECT_FALSE(PanelUp());
    Engine::Application::Current().PressBack();
    Game.Frames(1);
    EXPECT_TRUE(Paused()) << "and opens it again";
    // The menu is open at this point, so the first press closes it and the second opens it again.
    // If the two were merged into one, the menu would end up closed.
    Engine::Application::Current().PressBack();
    Engine::Application::Current().PressBack();
    Game.Frames(1);
    EXPECT_TRUE(Paused()) << "two presses in one frame end where they began";

    // Asked before the tap, so that the request seen afterwards can only come from the quit button
    // and not from the back presses above.
    EXPECT_FALSE(Engine::Application::Current().QuitRequested());
    Game.Tap(QuitButton);
    EXPECT_TRUE(Engine::Application::Current().QuitRequested());
}

TEST_F(GameOnAFreshSave, TheHintShowsOnTheFirstLevelUntilTheFirstStrikeLandsAndNeverAgain)
{
    StartPlay();
    // This pointer serves the first round only. After the restart the hint is looked up again.
    auto* hint = Hint();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->Visible());

    // Walk, then let go: the strike lands a little later.
    Game.Press(Centre);
    Game.Frames(2);
    Game.Move(Centre + glm::vec2(200, 0));
    Game.Frames(40);
    EXPECT_TRUE(hint->Visible()) << "walking alone is not the end of it";
    Game.Release(Centre + glm::vec2(200, 0));
    // The strike lands some frames after the release, so the hint is polled for up to 120 frames.
    // Running out of them shows up as a failure in the next check.
    for (int i = 0; i < 120 && hint->Visible(); ++i)
        Game.Frames(1);
    EXPECT_FALSE(hint->Visible());
    // The flag sits in the preference store, outside the world that the restart acts on, so it is
    // still there for the second round.
    EXPECT_EQ(Engine::PreferenceStore::Current().GetInt("onboarding_done"), 1);

    // The same level again (a restart): no hint.
    EventGroup::StateFactory::CreateState<EventGroup::RestartRoundState>(Game.World());
    // A restart comes back to the start screen, so play has to be started again with the same
    // wait, fade and tap as in StartPlay.
    for (int i = 0; i < 300 && !Screen(0, 0); ++i)
        Game.Frames(1);
    ASSERT_NE(Screen(0, 0), nullptr);
    Game.Frames(30);  // the loading view fades out
    Game.Tap(Centre);
    Game.Frames(3);
    ASSERT_EQ(Game.Count<EventGroup::GamePlayState>(), 1);
    ASSERT_NE(Hint(), nullptr);
    EXPECT_FALSE(Hint()->Visible());
}
