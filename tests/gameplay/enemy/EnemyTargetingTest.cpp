// Target choice, the switch to a nearby player and the three ways a target is dropped.
#include "EnemyTestWorld.h"

#include <vector>

#include "gameplay/enemy/EnemyTargetRemover.h"
#include "levels/spawner/LevelSpawnedSignal.h"
#include "gameplay/enemy/NearPlayerTargeter.h"
#include "gameplay/enemy/RemoveAgroOnFewEnemy.h"
#include "gameplay/enemy/RemoveAgroOnLevelDifference.h"
#include "gameplay/enemy/RemoveTarget.h"
#include "gameplay/enemy/StrategyProcessing.h"

namespace EnemyTest
{
    namespace
    {
        using Modules::EventGroup::GamePlayState;
        using Modules::EventGroup::RoundCompletedState;
        using Modules::EventGroup::RoundFailedState;
        using Vardok::Enemy::Components::RemoveTarget;
        using Vardok::Enemy::Systems::StrategyProcessing;

        // One row of the fight table: the enemy's level and the chance, as an upper bound on a
        // draw, that it looks for a fight.
        struct FightCase
        {
            int Level;
            float Threshold;  // a fight is sought when the draw is at most this
        };

        TEST(WillSearchFight, FollowsTheTableByLevelWithOneDrawPerCall)
        {
            // Levels 0 and 3 bracket the lowest step, 4 and 5 are steps of their own, and from 6
            // on the bound is 1.0, so a fight is sought whatever is drawn. Level -100 is what a
            // freshly spawned enemy carries until its level is recalculated, so it has to behave
            // like a low level.
            const std::vector<FightCase> cases = {{-100, 0.05f}, {0, 0.05f}, {3, 0.05f}, {4, 0.5f}, {5, 0.75f}, {6, 1.0f}, {12, 1.0f}};
            for (const FightCase& c : cases)
            {
                SCOPED_TRACE(c.Level);
                int sought = 0;
                // The seeds are fixed, so the share measured at the end is the same on each run
                // and the test can't fail by chance.
                for (std::uint64_t seed = 0; seed < 400; ++seed)
                {
                    // The first pass records what the generator yields from this seed: the value
                    // the decision must be based on, and the number that follows it. Seeding again
                    // replays the same sequence for the real call.
                    Engine::Random::Seed(seed);
                    const float v = Engine::Random::Value();
                    const std::uint32_t after = Engine::Random::NextUInt();
                    Engine::Random::Seed(seed);
                    const bool result = StrategyProcessing::WillSearchFight(c.Level);
                    ASSERT_EQ(result, v <= c.Threshold) << "seed " << seed;
                    // If the call drew twice, or skipped the draw at level 6 and above where the
                    // answer is certain, the next number would differ from the recorded one and
                    // all later random choices would shift.
                    ASSERT_EQ(Engine::Random::NextUInt(), after) << "exactly one draw, whatever the level";
                    sought += result ? 1 : 0;
                }
                // For 400 independent draws at 0.5 the standard deviation would be 0.025, so a
                // margin of 0.08 is a little over three of them.
                EXPECT_NEAR(sought / 400.0f, c.Threshold, 0.08f);
            }
        }

        // Target choice alone, while playing.
        struct Strategy : EnemyScene
        {
            Strategy()
            {
                pipe.Add<StrategyProcessing>(config);
                pipe.Init();
                // The system picks targets only in certain game states, so without this state
                // entity the scenarios built on this struct would see no target at all.
                Enter<GamePlayState>();
            }
        };

        // Level 7 seeks a fight on any draw, so the outcome depends on the order of the candidates
        // alone. Player and smaller enemy stand equally far away, 20 to either side, which keeps
        // distance from deciding.
        TEST(StrategyProcessing, ABigEnemyFightsTheFirstQualifyingUnitInFilterOrder)
        {
            for (const bool playerFirst : {true, false})
            {
                SCOPED_TRACE(playerFirst);
                Strategy s;
                const Ecs::Entity enemy = s.EnemyAt({0, 0, 0}, 7);
                Ecs::Entity player;
                Ecs::Entity other;
                // The filter meets entities in the order they were created here, so creating the
                // player before or after the other enemy is what swaps the expected target.
                if (playerFirst)
                    player = s.PlayerAt({20, 0, 0}, 7);
                other = s.EnemyAt({-20, 0, 0}, 5);
                if (!playerFirst)
                    player = s.PlayerAt({20, 0, 0}, 7);
                // It also brings the count to three, above NumberToIgnoreOtherAI, which the scene
                // sets to 2. With only two enemies the level 5 one would not be considered.
                s.EnemyAt({0, 0, 20}, 9);  // a third enemy, too big to be chosen
                s.Frame();
                EXPECT_EQ(Strategy::TargetOf(enemy), playerFirst ? player : other);
                EXPECT_FALSE(enemy.Get<Targeted>().IgnoreLevel);
                // The target is stored twice, as an entity and as a scene object. Both must
                // describe the same unit, since other code may read either.
                EXPECT_EQ(enemy.Get<Targeted>().Target, Strategy::TargetOf(enemy).Get<Modules::ViewHub::ObjectView>().SceneObject);
            }
        }

        // One row of the head count: how many enemies share the level with the big one and whether
        // it may still pick one of them.
        struct FewEnemiesCase
        {
            int OtherEnemies;       // besides the big one; the first of them is level 3
            int TeleportingEnemies;  // with IgnoreTag: neither counted nor chosen
            bool PicksEnemy;
        };

        TEST(StrategyProcessing, WithFewEnemiesLeftEnemiesLeaveEachOtherAlone)
        {
            // With the limit at 2, one other enemy makes a count of two and the player is taken;
            // two others make three and the small enemy is taken. In the last row three enemies
            // exist, but the tagged one is left out, so the count is two again.
            const std::vector<FewEnemiesCase> cases = {{1, 0, false}, {2, 0, true}, {1, 1, false}};
            for (const FewEnemiesCase& c : cases)
            {
                SCOPED_TRACE(testing::Message() << c.OtherEnemies << " + " << c.TeleportingEnemies);
                Strategy s;
                const Ecs::Entity enemy = s.EnemyAt({0, 0, 0}, 7);
                // Created before the player, so it would come first in filter order. Ending up
                // with the player therefore shows that the small enemy was passed over and did not
                // merely lose on order.
                const Ecs::Entity small = s.EnemyAt({5, 0, 0}, 3);
                // Starts at 1 because the small enemy is already the first of the others. Level 9
                // is too big for a level 7 enemy, so these raise the count without becoming
                // candidates.
                for (int i = 1; i < c.OtherEnemies; ++i)
                    s.EnemyAt({0, 0, 5.0f * i}, 9);
                // Get adds the component when the entity lacks it, so calling it without using the
                // result is enough to set the tag.
                for (int i = 0; i < c.TeleportingEnemies; ++i)
                    s.EnemyAt({0, 0, -5.0f * (i + 1)}, 1).Get<IgnoreTag>();
                const Ecs::Entity player = s.PlayerAt({20, 0, 0}, 7);
                s.Frame();
                EXPECT_EQ(Strategy::TargetOf(enemy), c.PicksEnemy ? small : player);
                EXPECT_FALSE(enemy.Get<Targeted>().IgnoreLevel);
            }
        }

        TEST(StrategyProcessing, TheNearPropWinsWhateverTheNoise)
        {
            for (std::uint64_t seed = 0; seed < 40; ++seed)
            {
                SCOPED_TRACE(seed);
                Strategy s;
                // Has to come after the scene is built, because the scene's constructor seeds the
                // generator with 7 and would undo the loop's seed.
                Engine::Random::Seed(seed);
                const Ecs::Entity enemy = s.EnemyAt({0, 0, 0}, 1);
                // Scores (r - 2) / 4 in [4.25, 4.75] against (r - 2) / 16 in [1.06, 1.19]; the
                // far prop comes later, so it would win a tie.
                const Ecs::Entity nearProp = s.Prop({2, 0, 0}, 1);
                s.Prop({0, 0, 4}, 1);
                // At level 1 a draw of up to 0.05 sends the enemy looking for a fight. There is
                // nobody to fight here, so the near prop must win for those seeds too.
                s.Frame();
                EXPECT_EQ(Strategy::TargetOf(enemy), nearProp);
                EXPECT_FALSE(enemy.Get<Targeted>().IgnoreLevel);
            }
        }

        TEST(StrategyProcessing, APropWithinTheZonesNearEdgeIsNeverChosen)
        {
            // The row at exactly 3.0 fixes the comparison as strict: a prop on the near edge is
            // still too close, and one just beyond it can be chosen.
            const std::vector<std::pair<float, bool>> cases = {{2.9f, false}, {3.0f, false}, {3.1f, true}};
            for (const auto& [distance, chosen] : cases)
            {
                SCOPED_TRACE(distance);
                Strategy s;
                // Replaces the scene's default zone, which starts at 1, after the system was
                // added. This works because the system and the test share one config object, and
                // the zone is read when the frame runs.
                s.config->WeaponConfig->ConfigForEachLevel = {{3.0f, 5.0f, 60.0f}};
                const Ecs::Entity enemy = s.EnemyAt({0, 0, 0}, 1);
                const Ecs::Entity prop = s.Prop({0, 0, distance}, 0);
                s.Frame();
                EXPECT_EQ(Strategy::TargetOf(enemy), chosen ? prop : Ecs::Entity{}) << "no player to fall back on";
            }
        }

        TEST(StrategyProcessing, EnemiesTooBigOrTooSmallForThePropsFallBackOnThePlayer)
        {
            // Level 12 has outgrown the level 10 prop, and level 2 is still below the level 3 one.
            // The level 20 player is too big to be fought by either, so it can only be reached
            // through the fallback.
            const std::vector<std::pair<int, int>> cases = {{12, 10}, {2, 3}};  // enemy level, prop level
            for (const auto& [enemyLevel, propLevel] : cases)
            {
                SCOPED_TRACE(enemyLevel);
                Strategy s;
                const Ecs::Entity player = s.PlayerAt({30, 0, 0}, 20);
                const Ecs::Entity enemy = s.EnemyAt({0, 0, 0}, enemyLevel);
                s.Prop({0, 0, 5}, propLevel);
                s.Frame();
                EXPECT_EQ(Strategy::TargetOf(enemy), player);
                // RemoveAgroOnLevelDifference leaves targets with this flag alone. Without it a
                // player taken as a last resort would be dropped again for being too big.
                EXPECT_TRUE(enemy.Get<Targeted>().IgnoreLevel) << "the fallback keeps an outgrown player";
            }
        }

        TEST(StrategyProcessing, TargetsAreChosenOnlyWhilePlayingOrAfterTheRoundFailed)
        {
            // The state the game is in for a row; None means that no state entity is created.
            enum class State
            {
                None,
                Playing,
                Completed,
                Failed
            };
            const std::vector<std::pair<State, bool>> cases = {
                {State::None, false}, {State::Playing, true}, {State::Completed, false}, {State::Failed, true}};
            for (const auto& [state, chosen] : cases)
            {
                SCOPED_TRACE(static_cast<int>(state));
                // The plain scene is used here because Strategy enters the playing state in its
                // constructor, which would spoil the other rows.
                EnemyScene s;
                s.pipe.Add<StrategyProcessing>(s.config);
                s.pipe.Init();
                if (state == State::Playing)
                    s.Enter<GamePlayState>();
                if (state == State::Completed)
                    s.Enter<RoundCompletedState>();
                if (state == State::Failed)
                    s.Enter<RoundFailedState>();
                s.PlayerAt({10, 0, 0}, 1);
                const Ecs::Entity enemy = s.EnemyAt({0, 0, 0}, 1);
                const Ecs::Entity teleporting = s.EnemyAt({0, 0, 9}, 1);
                teleporting.Get<IgnoreTag>();
                s.Frame();
                EXPECT_EQ(enemy.Has<Targeted>(), chosen);
                EXPECT_FALSE(teleporting.Has<Targeted>()) << "an enemy teleporting in is given no target";
            }
        }

        // One row of the switch test. The offset is compared by its squared length, against 80 in
        // the early game levels and 10 * 10 = 100 later.
        struct SwitchCase
        {
            int GameLevel;
            glm::vec3 Offset;  // enemy from player; DistanceToAgroOnPlayer is 10
            int EnemyLevel;
            bool Switches;
        };

        TEST(NearPlayerTargeter, SwitchRadiusIsSmallerInTheFirstThreeGameLevels)
        {
            const std::vector<SwitchCase> cases = {
                {0, {8, 0, 4}, 3, true},     // d² 80: exactly at the reduced radius
                {2, {9, 0, 0}, 3, false},    // d² 81 > 80
                {3, {9, 0, 0}, 3, true},     // full radius from game level 3 on
                {3, {10, 0, 0}, 4, true},    // exactly at the full radius
                {3, {10.1f, 0, 0}, 4, false},
                {5, {1, 0, 0}, 2, false},    // smaller than the player: never
            };
            for (const SwitchCase& c : cases)
            {
                SCOPED_TRACE(testing::Message() << "game level " << c.GameLevel << ", x " << c.Offset.x);
                EnemyScene s;
                s.pipe.Add<Vardok::Enemy::Systems::NearPlayerTargeter>(s.config, 0.05f);
                s.pipe.Init();
                // CurrentLevel is static and the scene's constructor sets it to 5, so the row's
                // value has to be written after the scene exists.
                Modules::PlayerLevel::ProgressionInfo::CurrentLevel = c.GameLevel;
                const Ecs::Entity player = s.PlayerAt({0, 0, 0}, 3);
                const Ecs::Entity prop = s.Prop({30, 0, 0}, 0);
                const Ecs::Entity enemy = s.EnemyAt(c.Offset, c.EnemyLevel);
                // The prop is marked as a fallback target so that a switch shows in the flag as
                // well: taking the player must clear it, and no switch must leave it set.
                EnemyScene::Target(enemy, prop, true);
                enemy.Get<RemoveTarget>().RemainingTime = 0.3f;
                // Six frames of 1/60 s, with the last one run at about 0.083 s. That passes the
                // 0.05 s period, so at least one check has taken place.
                s.Play(0.1f);
                EXPECT_EQ(EnemyScene::TargetOf(enemy), c.Switches ? player : prop);
                EXPECT_EQ(enemy.Get<Targeted>().IgnoreLevel, !c.Switches) << "the switch takes the player as a fight";
                EXPECT_FLOAT_EQ(enemy.Get<RemoveTarget>().RemainingTime, 0.3f) << "the drop countdown is left alone";
            }
        }

        TEST_F(EnemyWorld, NearPlayerCheckRunsOncePerPeriodOfGameTime)
        {
            pipe.Add<Vardok::Enemy::Systems::NearPlayerTargeter>(config, 0.05f);
            pipe.Init();
            const Ecs::Entity player = PlayerAt({0, 0, 0}, 3);
            // Same level as the player and only 2 away, so it qualifies from the first frame on
            // and nothing but the period can hold the switch back.
            const Ecs::Entity enemy = EnemyAt({2, 0, 0}, 3);
            Target(enemy, Prop({30, 0, 0}, 0));
            Frame(0.03f);  // time 0: not a period since the start yet
            Frame(0.03f);  // time 0.03
            EXPECT_NE(TargetOf(enemy), player);
            Frame(0.03f);  // time 0.06
            EXPECT_EQ(TargetOf(enemy), player);
        }

        TEST_F(EnemyWorld, FewEnemiesDropTheirTargetsOncePerSpawnedLevel)
        {
            pipe.Add<Vardok::Enemy::Systems::RemoveAgroOnFewEnemy>(config);
            pipe.Init();
            const Ecs::Entity player = PlayerAt({0, 0, 0}, 1);
            const Ecs::Entity a = EnemyAt({5, 0, 0}, 1);
            const Ecs::Entity b = EnemyAt({10, 0, 0}, 1);
            const Ecs::Entity c = EnemyAt({15, 0, 0}, 1);
            const Ecs::Entity teleporting = EnemyAt({20, 0, 0}, 1);
            teleporting.Get<IgnoreTag>();
            // Gives the enemies a target again after a drop. The marker test skips c once it has
            // stopped being an enemy.
            const auto targetAll = [&] {
                for (const Ecs::Entity e : {a, b, c})
                    if (e.Has<EnemyMarker>())
                        Target(e, player);
            };
            targetAll();
            Frame();
            EXPECT_TRUE(a.Has<Targeted>()) << "four enemies, teleporting ones included";
            // Two enemies remain, which equals NumberToIgnoreOtherAI, so the limit itself already
            // counts as few. The tagged enemy has to lose its marker too, because this system
            // counts it, unlike the target choice.
            c.Del<EnemyMarker>();
            teleporting.Del<EnemyMarker>();
            Frame();
            EXPECT_FALSE(a.Has<Targeted>());
            EXPECT_FALSE(b.Has<Targeted>());
            targetAll();
            Frame();
            EXPECT_TRUE(a.Has<Targeted>()) << "once per level";
            // The signal sits on an entity of its own, since it concerns the level and not one of
            // the units.
            pipe.World.Get<Modules::LevelSpawner::LevelSpawnedSignal>(pipe.World.NewEntity());
            Frame();
            EXPECT_FALSE(a.Has<Targeted>()) << "re-armed by a spawned level";
        }

        // One row of the level check. A target is dropped only if it is too big, was not a
        // fallback, still has its Progression and something else is left to attack.
        struct OutgrownCase
        {
            const char* Name;
            bool IgnoreLevel;
            bool PropLeft;
            bool TargetPaidFor;  // the target has lost its Progression
            bool Drops;
        };

        TEST(RemoveAgroOnLevelDifference, OutgrownTargetsAreDroppedUnlessTakenAsFallback)
        {
            const std::vector<OutgrownCase> cases = {
                {"outgrown", false, true, false, true},
                {"fallback", true, true, false, false},
                {"nothing else left", false, false, false, false},
                {"destroyed and paid for", false, true, true, false},
            };
            for (const OutgrownCase& c : cases)
            {
                SCOPED_TRACE(c.Name);
                EnemyScene s;
                s.pipe.Add<Vardok::Enemy::Systems::RemoveAgroOnLevelDifference>();
                s.pipe.Init();
                const Ecs::Entity player = s.PlayerAt({0, 0, 0}, 5);
                const Ecs::Entity enemy = s.EnemyAt({5, 0, 0}, 3);
                // The level 5 player has outgrown the level 3 enemy in each row, so only the row's
                // three switches can prevent the drop.
                EnemyScene::Target(enemy, player, c.IgnoreLevel);
                if (c.PropLeft)
                    s.Prop({9, 0, 9}, 1);
                // Done after targeting, so the enemy still points at an entity without a level.
                // The system must cope with that and leave the target in place.
                if (c.TargetPaidFor)
                    player.Del<Progression>();
                s.Frame();
                EXPECT_EQ(enemy.Has<Targeted>(), !c.Drops);
            }
        }

        TEST_F(EnemyWorld, TheDropCountdownEndsTheTargetAndStrayCountdownsAreDiscarded)
        {
            pipe.Add<Vardok::Enemy::Systems::EnemyTargetRemover>();
            pipe.Init();
            const Ecs::Entity prop = Prop({9, 0, 0}, 0);
            const Ecs::Entity enemy = EnemyAt({0, 0, 0}, 1);
            Target(enemy, prop);
            // Counts down by the frame time: 0.6 becomes 0.35, then 0.1, and the third frame takes
            // it below zero and ends the target.
            enemy.Get<RemoveTarget>().RemainingTime = 0.6f;
            const Ecs::Entity stray = EnemyAt({5, 0, 0}, 1);
            stray.Get<RemoveTarget>().RemainingTime = 0.6f;
            Frame(0.25f);
            EXPECT_FALSE(stray.Has<RemoveTarget>()) << "no target: discarded at once";
            Frame(0.25f);
            EXPECT_TRUE(enemy.Has<Targeted>());
            EXPECT_NEAR(enemy.Get<RemoveTarget>().RemainingTime, 0.1f, 1e-5f);
            Frame(0.25f);
            EXPECT_FALSE(enemy.Has<Targeted>());
            // The countdown goes together with the target. Left behind, it would be a stray one,
            // or cut short the next target.
            EXPECT_FALSE(enemy.Has<RemoveTarget>());
        }
    }
}
