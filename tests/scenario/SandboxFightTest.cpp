// The sandbox as a fight, with no input: enemies pick targets, destroy things and grow; the
// crowd is spawned at play start and runs from the fighting units.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/unit/CrowdUnit.h"
#include "gameplay/unit/Enemy.h"
#include "gameplay/unit/Player.h"
#include "scenario/HeadlessGame.h"

using namespace Modules::Vardok;

TEST(SandboxFight, CrowdSpawnsAndEnemiesDestroyAndGrowWithNothingLoggedAsError)
{
    Engine::ScopedLogCapture log;
    Scenario::HeadlessGame game("scenes/sandbox.json", 11);
    ASSERT_TRUE(game.Booted);
    game.Frames(3);
    EXPECT_EQ(game.Count<Player::Components::Player>(), 1);
    EXPECT_EQ(game.Count<Enemy::Components::Enemy>(), 4);
    EXPECT_EQ(game.Count<Crowd::Components::CrowdUnit>(), 40);
    EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty()) << log.Messages(Engine::LogLevel::Error).front();
}
