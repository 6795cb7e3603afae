// The bot through the shipped game: it wins the first level from the start screen, a game
// left alone is lost, and the bot moves the player only through its pointer.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "app/bot/Autoplayer.h"
#include "engine/core/Clock.h"
#include "engine/core/PreferenceStore.h"
#include "engine/scene/Transform.h"
#include "flow/states/GameStates.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/progression/ProgressionSignals.h"
#include "gameplay/unit/Enemy.h"
#include "gameplay/unit/Player.h"
#include "scenario/HeadlessGame.h"
#include "view/hub/ObjectView.h"

using namespace Modules;

namespace
{
    template <typename State>
    bool InState(const Scenario::HeadlessGame& game)
    {
        return game.Count<EventGroup::GameState, State>() > 0;
    }

    // Steps the game with the bot acting between frames, as the executable does.
    struct BotRun
    {
        explicit BotRun(Scenario::HeadlessGame& game, std::shared_ptr<App::Bot::IPointerSink> sink, double skill = 1.0,
                        std::uint64_t seed = 1)
            : Game(game), Bot(App::Bot::BotSettings{skill, seed}, std::move(sink))
        {
        }
        void Frame()
        {
            Bot.Step(Engine::Clock::Current().TimeAsDouble());
            Game.Frames(1);
        }
        Scenario::HeadlessGame& Game;
        App::Bot::Autoplayer Bot;
    };

    constexpr int FramesPerSecond = 60;
}

TEST(Autoplay, TheBotWinsTheFirstLevelFromTheStartScreenAndGoesOnToTheSecond)
{
    Scenario::HeadlessGame game("", 1);  // build scene 0: start-up, game scene, level catalogue
    ASSERT_TRUE(game.Booted);
    BotRun run(game, std::make_shared<App::Bot::EngineInputSink>());
    bool played = false;
    bool completed = false;
    bool failed = false;
    for (int frame = 0; frame < 200 * FramesPerSecond && run.Bot.RoundsPlayed() == 0; ++frame)
    {
        run.Frame();
        if (Modules::Root::ECS::EcsStartup::Running().empty())
            continue;
        played = played || InState<EventGroup::GamePlayState>(game);
        completed = completed || InState<EventGroup::RoundCompletedState>(game);
        failed = failed || InState<EventGroup::RoundFailedState>(game);
    }
    EXPECT_TRUE(played) << "the start screen was tapped";
    EXPECT_TRUE(completed);
    EXPECT_FALSE(failed);
    ASSERT_EQ(run.Bot.RoundsPlayed(), 1) << "the end panel's button was pressed";
    EXPECT_EQ(run.Bot.RoundsWon(), 1);
    EXPECT_TRUE(InState<EventGroup::NextLevelState>(game)) << "Next asks for the following level";
    EXPECT_EQ(Engine::PreferenceStore::Current().GetInt("ls_current_level", -1), 1) << "the level number is saved";

    // The second level comes up and the bot starts it too.
    for (int frame = 0; frame < 10 * FramesPerSecond && !InState<EventGroup::GamePlayState>(game); ++frame)
        run.Frame();
    EXPECT_TRUE(InState<EventGroup::GamePlayState>(game));
}

TEST(Autoplay, APlayerWhoStartsTheRoundAndThenDoesNothingLosesIt)
{
    Scenario::HeadlessGame game("", 1);
    ASSERT_TRUE(game.Booted);
    game.Seconds(2.0);  // start-up and the first level
    ASSERT_TRUE(InState<EventGroup::NextLevelState>(game));
    game.Press({540, 960});
    game.Frames(1);
    game.Release({540, 960});
    game.Frames(1);
    ASSERT_TRUE(InState<EventGroup::GamePlayState>(game));

    bool failed = false;
    bool completed = false;
    for (int frame = 0; frame < 150 * FramesPerSecond && !failed && !completed; ++frame)
    {
        game.Frames(1);
        failed = InState<EventGroup::RoundFailedState>(game);
        completed = InState<EventGroup::RoundCompletedState>(game);
    }
    EXPECT_TRUE(failed);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Engine::PreferenceStore::Current().GetInt("ls_current_level", 0), 0) << "a lost round keeps the level";
}

TEST(Autoplay, TheBotMovesThePlayerOnlyThroughItsPointer)
{
    // The same bot, seed and game; once with its pointer connected to the input, once not.
    auto walked = [](std::shared_ptr<App::Bot::IPointerSink> sink) {
        Scenario::HeadlessGame game("scenes/sandbox_player.json", 5);  // play starts at once
        EXPECT_TRUE(game.Booted);
        BotRun run(game, std::move(sink));
        run.Frame();
        const Ecs::Entity player = game.First<Vardok::Player::Components::Player>();
        EXPECT_TRUE(player.IsAlive());
        if (!player.IsAlive())
            return -1.0f;
        const Engine::Transform& body = *player.Get<ViewHub::ObjectView>().Transform;
        const glm::vec3 start = body.Position();
        float farthest = 0.0f;
        for (int frame = 0; frame < 8 * FramesPerSecond && player.Has<Vardok::Player::Components::Player>(); ++frame)
        {
            run.Frame();
            farthest = std::max(farthest, glm::distance(start, body.Position()));
        }
        return farthest;
    };
    EXPECT_EQ(walked(std::make_shared<App::Bot::DisconnectedSink>()), 0.0f);
    EXPECT_GT(walked(std::make_shared<App::Bot::EngineInputSink>()), 3.0f);
}

TEST(Autoplay, TheBotKeepsAwayFromAnEnemyAboveItsLevel)
{
    Scenario::HeadlessGame game("scenes/sandbox_player.json", 5);
    ASSERT_TRUE(game.Booted);
    BotRun run(game, std::make_shared<App::Bot::EngineInputSink>());
    run.Frame();
    const Ecs::Entity player = game.First<Vardok::Player::Components::Player>();
    const Ecs::Entity enemy = game.First<Vardok::Enemy::Components::Enemy>();
    ASSERT_TRUE(player.IsAlive() && enemy.IsAlive());
    // The enemy grows three levels and stands a few steps from the player, who is at level 0.
    enemy.Get<Vardok::Progression::Components::Progression>().Points = 60.0f;
    enemy.Get<Vardok::Progression::Components::RecalculateLevelSignal>();
    const Engine::Transform& body = *player.Get<ViewHub::ObjectView>().Transform;
    Engine::Transform& foe = *enemy.Get<ViewHub::ObjectView>().Transform;
    foe.SetPosition(body.Position() + glm::vec3(3.0f, 0.0f, 3.0f));
    run.Frame();
    ASSERT_GE(enemy.Get<Vardok::Progression::Components::Progression>().Level, 3);
    const float start = glm::distance(body.Position(), foe.Position());

    float nearest = start;
    for (int frame = 0; frame < 5 * FramesPerSecond && player.Has<Vardok::Player::Components::Player>(); ++frame)
    {
        run.Frame();
        nearest = std::min(nearest, glm::distance(body.Position(), foe.Position()));
    }
    EXPECT_TRUE(player.Has<Vardok::Player::Components::Player>()) << "the player got away";
    // A level-3 enemy's zone ends 2.5 ahead of it, a body is 0.45 wide: it never came near that.
    EXPECT_GT(nearest, 3.5f);
}
