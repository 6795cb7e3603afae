// Rounds of the shipped game from boot: a start screen that answers at once, rounds that
// always end, levels that leave nothing behind, the analytics they report, and the level's
// reward with the wallet on the end panels.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/progression/Unit.h"
#include "scenario/ShippedRounds.h"
#include "support/Process.h"

using namespace Modules::Vardok;
using Scenario::MainScreens;

namespace
{
    constexpr const char* LevelKey = "ls_current_level";
    using Modules::EventGroup::GamePlayState;
    using Modules::EventGroup::RoundCompletedState;

    std::string TextAt(Scenario::HeadlessGame& game, MainScreens id, const std::string& path)
    {
        Engine::GameObject* object = Scenario::Below(Scenario::MainScreen(game, id), path);
        const Engine::Text* text = object ? object->GetComponent<Engine::Text>() : nullptr;
        return text ? text->Value : "<no label at " + path + ">";
    }
}

TEST(ShippedRounds, TheStartScreenAnswersATapFromTheFrameItIsShown)
{
    Scenario::HeadlessGame game("", 1, {{LevelKey, 0}});
    ASSERT_TRUE(game.Booted);
    // At once, while the loading view is still animating away above it.
    EXPECT_TRUE(Scenario::StartRound(game, true)) << "the first tap after boot starts the round";
    ASSERT_TRUE(Scenario::WinRound(game));
    ASSERT_TRUE(Scenario::PressEndButton(game));
    // And while the completed panel is still sliding out.
    EXPECT_TRUE(Scenario::StartRound(game, true)) << "the first tap after a round starts the next";
}

TEST(ShippedRounds, EnemiesThatDestroyEachOtherLeaveTheFightAndTheWaveLevelStillEnds)
{
    // The first level with later waves.
    Scenario::HeadlessGame game("", 3, {{LevelKey, 2}});
    ASSERT_TRUE(game.Booted);
    ASSERT_TRUE(Scenario::StartRound(game));
    auto& fighting = game.World().GetFilter<Ecs::Filter<Ecs::Inc<Enemy::Components::Enemy, Components::DestructibleTag>,
                                                          Ecs::Exc<Components::IgnoreTag>>>();
    int mutual = 0;
    const bool ended = Scenario::StepUntil(
        game,
        [&] {
            if (Scenario::InState<RoundCompletedState>(game))
                return true;
            // Pairs of enemies in play strike each other down in the same frame; a last one
            // alone falls to the player.
            std::vector<Ecs::Entity> enemies;
            for (int i = 0; i < fighting.Count(); ++i)
                enemies.push_back(fighting.GetEntity(i));
            if (enemies.size() % 2 == 1 && (enemies.size() == 1 || game.Count<Enemy::Components::AdditionalSpawn>() == 0))
            {
                enemies.back().Get<Components::DestroySignal>().Destroyer = game.First<Player::Components::Player>();
                enemies.pop_back();
            }
            for (std::size_t i = 0; i + 1 < enemies.size(); i += 2)
            {
                enemies[i].Get<Components::DestroySignal>().Destroyer = enemies[i + 1];
                enemies[i + 1].Get<Components::DestroySignal>().Destroyer = enemies[i];
                ++mutual;
            }
            if (enemies.size() < 2)
                return false;
            enemies.resize(enemies.size() / 2 * 2);
            game.Frames(1);
            for (const Ecs::Entity& e : enemies)
            {
                EXPECT_FALSE(e.Has<Unit::Components::Unit>()) << "a destroyed enemy is no fighter in the frame it falls";
                EXPECT_FALSE(e.Has<Progression::Components::Progression>());
            }
            return false;
        },
        60.0);
    EXPECT_GE(mutual, 3) << "the first enemies and every wave fought among themselves";
    EXPECT_TRUE(ended) << "enemies left " << game.Count<Enemy::Components::Enemy>() << ", pending spawners "
                       << game.Count<Enemy::Components::AdditionalSpawn>();
}

TEST(ShippedRounds, TwelveLoadsLeaveTheSameEntitiesAndSceneObjectsAtEveryReturnAndReportPlainEndEvents)
{
    const std::string trace = TestSupport::MakeTempFolder("vardok-loads") + "/trace.jsonl";
    {
        Scenario::HeadlessGame game("", 5, {{LevelKey, 1}}, trace);
        ASSERT_TRUE(game.Booted);
        for (int round = 0; round < 12; ++round)
        {
            ASSERT_TRUE(Scenario::StartRound(game)) << "round " << round;
            // Every round the player gets a kill before it is decided either way.
            const Ecs::Entity enemy = game.First<Enemy::Components::Enemy>();
            if (enemy.IsAlive())
                enemy.Get<Components::DestroySignal>().Destroyer = game.First<Player::Components::Player>();
            game.Seconds(1.5);
            // Wins on the wave levels (holes and teleports), losses on the others (a death
            // effect), and each level is played again after its loss.
            const bool win = round % 2 == 0;
            ASSERT_TRUE(win ? Scenario::WinRound(game) : Scenario::LoseRound(game)) << "round " << round;
            ASSERT_TRUE(Scenario::PressEndButton(game)) << "round " << round;
        }
        ASSERT_TRUE(Scenario::StepUntil(game, [&] { return Scenario::Showing(game, MainScreens::TTS); }, 15.0));
    }
    const auto events = TestSupport::ReadTrace(trace);
    std::map<std::string, std::vector<std::pair<int, int>>> byLevel;
    std::string address;
    int loads = 0;
    for (const auto& e : events)
    {
        if (e["event"] == "level_spawned")
            address = e["address"].get<std::string>();
        if (e["event"] == "level_loaded")
        {
            ASSERT_FALSE(address.empty());
            // Screens are made the first time they are asked for: once a round has been won
            // and one lost, everything the game keeps across levels exists.
            if (loads >= 2)
                byLevel[address].emplace_back(e["entities"].get<int>(), e["objects"].get<int>());
            ++loads;
        }
        if (e["event"] == "analytics" && (e["name"] == "level_completed" || e["name"] == "level_failed"))
        {
            EXPECT_FALSE(e.contains("level")) << e.dump();
        }
        if (e["event"] == "analytics" && e["name"] == "level_started")
        {
            EXPECT_TRUE(e.contains("level")) << e.dump();
        }
    }
    EXPECT_EQ(loads, 13) << "the first load and one after each round";
    int returns = 0;
    for (const auto& [level, counts] : byLevel)
        for (std::size_t i = 1; i < counts.size(); ++i)
        {
            ++returns;
            EXPECT_EQ(counts[i].first, counts[0].first) << level << ": entities at load " << i;
            EXPECT_EQ(counts[i].second, counts[0].second) << level << ": scene objects at load " << i;
        }
    EXPECT_GE(returns, 6);
}

TEST(ShippedRounds, AWonLevelPaysItsRewardAndTheEndPanelsShowRewardAndBalance)
{
    Scenario::HeadlessGame game("", 1, {{LevelKey, 0}, {"c_wallet_0", 230}});
    ASSERT_TRUE(game.Booted);
    ASSERT_TRUE(Scenario::StartRound(game));
    ASSERT_TRUE(Scenario::WinRound(game));
    ASSERT_TRUE(Scenario::StepUntil(game, [&] { return Scenario::Showing(game, MainScreens::RoundCompleted); }, 3.0));
    game.Frames(2);
    const int paid = Engine::PreferenceStore::Current().GetInt("c_wallet_0") - 230;
    EXPECT_GT(paid, 0) << "the first level pays a reward";
    EXPECT_EQ(TextAt(game, MainScreens::RoundCompleted, "Content/Panel/Reward/Amount"), std::to_string(paid));
    EXPECT_EQ(TextAt(game, MainScreens::RoundCompleted, "Content/Panel/Balance/Amount"), std::to_string(230 + paid));

    ASSERT_TRUE(Scenario::PressEndButton(game));
    ASSERT_TRUE(Scenario::StartRound(game));
    EXPECT_EQ(TextAt(game, MainScreens::GamePlay, "SafeArea/Wallet/Amount"), std::to_string(230 + paid));
    ASSERT_TRUE(Scenario::LoseRound(game));
    ASSERT_TRUE(Scenario::StepUntil(game, [&] { return Scenario::Showing(game, MainScreens::RoundFailed); }, 5.0));
    EXPECT_EQ(TextAt(game, MainScreens::RoundFailed, "Content/Panel/Balance/Amount"), std::to_string(230 + paid));
    EXPECT_EQ(Engine::PreferenceStore::Current().GetInt("c_wallet_0"), 230 + paid) << "a lost round pays nothing";
}
