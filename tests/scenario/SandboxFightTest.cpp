// The sandbox as a fight: enemies pick targets, destroy things and grow, kill a player they
// outgrow, later waves teleport in, and the same seed plays the same game.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "flow/states/GameStates.h"
#include "gameplay/progression/DestructionTags.h"
#include "gameplay/unit/CrowdUnit.h"
#include "gameplay/unit/Enemy.h"
#include "gameplay/unit/Player.h"
#include "scenario/HeadlessGame.h"
#include "scenario/TraceRuns.h"

using namespace Modules::Vardok;

// Runs the sandbox scenes with fixed seeds and checks the fight at chosen moments. The in-process
// tests step a HeadlessGame and count the entities that carry a component, while the last one runs
// the game through RunTraced and reads its recorded events. Waits for an outcome have a frame
// limit, so a fight that never gets there fails a check instead of hanging.
TEST(SandboxFight, StartsWithThePlayerFourEnemiesAndTheCrowdAndNothingLoggedAsError)
{
    // Opened before the game is made, so that errors logged during boot are caught as well.
    Engine::ScopedLogCapture log;
    Scenario::HeadlessGame game("scenes/sandbox.json", 11);
    ASSERT_TRUE(game.Booted);
    game.Frames(3);
    EXPECT_EQ(game.Count<Player::Components::Player>(), 1);
    EXPECT_EQ(game.Count<Enemy::Components::Enemy>(), 4);
    EXPECT_EQ(game.Count<Crowd::Components::CrowdUnit>(), 40);
    // GoogleTest evaluates the streamed message only when the check fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty()) << log.Messages(Engine::LogLevel::Error).front();
}

TEST(SandboxFight, EnemiesOutgrowAndKillAnIdlePlayerAndTheRoundFails)
{
    Scenario::HeadlessGame game("scenes/sandbox.json", 2);
    ASSERT_TRUE(game.Booted);
    game.Frames(3);
    ASSERT_EQ(game.Count<Player::Components::Player>(), 1);
    int frames = 0;
    while (game.Count<Player::Components::Player>() > 0 && frames < 60 * 60)
    {
        game.Frames(1);
        ++frames;
    }
    EXPECT_EQ(game.Count<Player::Components::Player>(), 0) << "no player left after " << frames << " frames";
    // Gives the player's death two frames to turn into the failed round.
    game.Frames(2);
    EXPECT_EQ(game.Count<Modules::EventGroup::RoundFailedState>(), 1)
        << "playing " << game.Count<Modules::EventGroup::GamePlayState>() << ", states "
        << game.Count<Modules::EventGroup::GameState>();
}

TEST(SandboxFight, LaterWavesTeleportInAndJoinOnlyOnceTheTeleportEnds)
{
    Scenario::HeadlessGame game("scenes/sandbox_waves.json", 4);
    ASSERT_TRUE(game.Booted);
    int frames = 0;
    while (game.Count<Enemy::Components::Enemy>() == 0 && frames < 600)
    {
        game.Frames(1);
        ++frames;
    }
    ASSERT_GT(game.Count<Enemy::Components::Enemy>(), 0) << "the first wave came with the player alone";
    // The first wave's enemies, followed one by one (later waves keep arriving meanwhile).
    std::vector<Ecs::Entity> wave;
    // The entities are copied out because the filter goes on changing as later waves arrive.
    // Counting through it would mix in newcomers that are still teleporting.
    auto& enemies = game.World().GetFilter<Ecs::Filter<Ecs::Inc<Enemy::Components::Enemy>>>();
    for (int i = 0; i < enemies.Count(); ++i)
        wave.push_back(enemies.GetEntity(i));
    auto teleporting = [&] {
        int n = 0;
        for (const Ecs::Entity& e : wave)
            n += e.Has<Components::IgnoreTag>() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(teleporting(), static_cast<int>(wave.size())) << "out of play while teleporting";
    game.Seconds(1.0);
    EXPECT_EQ(teleporting(), static_cast<int>(wave.size())) << "still teleporting at 1 s";
    // The two checks stand at 1.0 s and 1.2 s after the wave was first seen, on either side of the
    // 1.1 s teleport.
    game.Seconds(0.2);
    EXPECT_EQ(teleporting(), 0) << "in play after 1.1 s";
}

TEST(SandboxFight, SixtySecondsOfPlayTraceBothSidesDestroyingAndEnemiesGrowingTheSameEachTime)
{
    // Both runs share this one list, so seed, length and input cannot drift apart.
    const std::vector<std::string> args{"--scene", "scenes/sandbox.json", "--seconds", "60", "--seed", "8",
                                        "--input", VARDOK_ASSETS_DIR "/input/sandbox_walk.json"};
    const auto first = Scenario::RunTraced(args);
    ASSERT_EQ(first.Result.ExitCode, 0) << first.Result.Output;
    EXPECT_GT(first.Count("destroyed", {{"destroyer", "enemy"}}), 0);
    EXPECT_GT(first.Count("destroyed", {{"destroyer", "player"}}), 0);
    EXPECT_GT(first.Count("destroyed", {{"victim", "crowd"}}), 0);
    EXPECT_GE(first.HighestLevel("enemy"), 1);
    EXPECT_EQ(first.Count("log", {{"level", "error"}}), 0);
    const auto second = Scenario::RunTraced(args);
    // The whole recordings are compared, not just the counts, so one differing event is enough to
    // fail.
    EXPECT_EQ(first.Events, second.Events) << "same seed, same input, same trace";
}
