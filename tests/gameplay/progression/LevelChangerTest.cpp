// Turning points into level, progress and scale: the first recalculation, jumps, the top of
// the table, and the visible scale following over 0.2 s.
#include <cmath>

#include <gtest/gtest.h>

#include "gameplay/progression/LevelChanger.h"
#include "gameplay/progression/ProgressionSignals.h"

#include "../CombatFixture.h"

namespace CombatTest
{
    using Modules::Vardok::Progression::Components::LevelChangedSignal;
    using Modules::Vardok::Progression::Components::RecalculateLevelSignal;
    using Modules::Vardok::Progression::Systems::LevelChanger;

    // Drives two LevelChanger systems, one per marker, over hand-written tables. Tests either call
    // Run() on a single system, which leaves its signals in place to be checked, or Pipe.Step(),
    // which plays a whole frame and removes them.
    class LevelChangerTest : public CombatFixture
    {
    protected:
        LevelChangerTest()
        {
            // Both tables already exist here: default member initialisers run before the
            // constructor body.
            Player = &Pipe.Add<LevelChanger<PlayerMarker>>(PlayerTable);
            Enemy = &Pipe.Add<LevelChanger<EnemyMarker>>(EnemyTable);
            Pipe.OneFrame<RecalculateLevelSignal>().OneFrame<LevelChangedSignal>();
            Pipe.Init();
        }

        // A freshly spawned unit: level -100 and a recalculation request.
        template <typename Marker>
        Ecs::Entity Spawn(float points)
        {
            // No row has level -100, so whichever row the points select counts as a change, even
            // level 0 at 0 points.
            const Ecs::Entity unit = MakeUnit<Marker>(-100, nullptr, points);
            unit.Get<RecalculateLevelSignal>();
            return unit;
        }

        // Each row holds the level text, the points threshold and the scale. The two tables differ
        // in thresholds and scales, so a system reading the wrong one gives visibly different
        // results.
        std::shared_ptr<ProgressionConfig> PlayerTable = Table({Row("0", 0.0f, 1.0f), Row("1", 10.0f, 1.5f), Row("2", 30.0f, 2.0f)});
        std::shared_ptr<ProgressionConfig> EnemyTable = Table({Row("0", 0.0f, 0.8f), Row("1", 5.0f, 1.1f)});
        LevelChanger<PlayerMarker>* Player = nullptr;
        LevelChanger<EnemyMarker>* Enemy = nullptr;
    };

    TEST_F(LevelChangerTest, TheFirstRecalculationAfterSpawnAlwaysChangesTheLevel)
    {
        // Zero points already reach row "0", so only the spawn level of -100 can make this a
        // change.
        const Ecs::Entity player = Spawn<PlayerMarker>(0.0f);
        Player->Run();

        const Progression& p = player.Get<Progression>();
        EXPECT_EQ(p.Level, 0);
        EXPECT_FLOAT_EQ(p.Scale, 1.0f);
        EXPECT_FLOAT_EQ(p.Progress, 0.0f);
        EXPECT_TRUE(player.Has<LevelChangedSignal>());
    }

    // The same 6 points read differently per table: the player gets level 0 with progress (6 - 0)
    // / (10 - 0) = 0.6, while the enemy is past its threshold of 5 and gets level 1.
    TEST_F(LevelChangerTest, EachKindUsesItsOwnTableAndOnlyItsOwnUnits)
    {
        const Ecs::Entity player = Spawn<PlayerMarker>(6.0f);
        const Ecs::Entity enemy = Spawn<EnemyMarker>(6.0f);

        Player->Run();
        // The enemy has a pending request too, but the player's system must leave it alone.
        EXPECT_EQ(enemy.Get<Progression>().Level, -100);
        Enemy->Run();

        EXPECT_EQ(player.Get<Progression>().Level, 0);
        EXPECT_FLOAT_EQ(player.Get<Progression>().Progress, 0.6f);
        EXPECT_EQ(enemy.Get<Progression>().Level, 1);
        EXPECT_FLOAT_EQ(enemy.Get<Progression>().Scale, 1.1f);
    }

    // Progress is (points - this threshold) / (next threshold - this threshold). With 20 points
    // that is (20 - 10) / (30 - 10) = 0.5; with 45 at the top it is (45 - 30) / (0 - 30) = -0.5,
    // which is stored without clamping.
    TEST_F(LevelChangerTest, ProgressIsTheFractionTowardsTheNextThresholdUnclamped)
    {
        const struct
        {
            float Points;
            int Level;
            float Progress;
        } cases[] = {
            {10.0f, 1, 0.0f},
            {20.0f, 1, 0.5f},
            {30.0f, 2, 0.0f},  // top: the next row is the first row, (30 - 30) / (0 - 30)
            {45.0f, 2, -0.5f},
        };
        for (const auto& c : cases)
        {
            const Ecs::Entity player = Spawn<PlayerMarker>(c.Points);
            Player->Run();
            EXPECT_EQ(player.Get<Progression>().Level, c.Level) << c.Points;
            EXPECT_FLOAT_EQ(player.Get<Progression>().Progress, c.Progress) << c.Points;
            // Takes the finished unit out of the player's set, so the next case runs with its own
            // unit alone.
            player.Del<PlayerMarker>();
        }
    }

    // Here the lowest threshold is 10, so 0 points reach no row. The first row is used all the
    // same, and progress is (0 - 10) / (30 - 10) = -0.5.
    TEST_F(LevelChangerTest, PointsBelowEveryThresholdGiveTheFirstRowAndANegativeProgress)
    {
        LevelChanger<PlayerMarker> changer(Table({Row("1", 10.0f, 1.5f), Row("2", 30.0f, 2.0f)}));
        // This changer is not part of Pipe, so it has to be given its world by hand before Run().
        Ecs::Injector in(World(), {});
        changer.Inject(in);
        const Ecs::Entity player = Spawn<PlayerMarker>(0.0f);

        changer.Run();

        EXPECT_EQ(player.Get<Progression>().Level, 1);
        EXPECT_FLOAT_EQ(player.Get<Progression>().Progress, -0.5f);
    }

    // With one row, the next row wraps round to the same row, and progress becomes (0 - 0) / (0 -
    // 0). The result needs isnan() because NaN compares unequal even to itself.
    TEST_F(LevelChangerTest, ASingleRowTableStoresTheNotANumberProgress)
    {
        LevelChanger<PlayerMarker> changer(Table({Row("0", 0.0f)}));
        Ecs::Injector in(World(), {});
        changer.Inject(in);
        const Ecs::Entity player = Spawn<PlayerMarker>(0.0f);

        changer.Run();

        EXPECT_TRUE(std::isnan(player.Get<Progression>().Progress));
    }

    TEST_F(LevelChangerTest, ALargeAwardJumpsSeveralLevelsWithOneSignal)
    {
        const Ecs::Entity player = Spawn<PlayerMarker>(0.0f);
        // Settles the unit at level 0 and clears the spawn signals, so what is checked below comes
        // from the second recalculation.
        Pipe.Step();
        // 100 points pass both 10 and 30, taking the unit from level 0 straight to 2.
        player.Get<Progression>().Points = 100.0f;
        player.Get<RecalculateLevelSignal>();

        Player->Run();

        EXPECT_EQ(player.Get<Progression>().Level, 2);
        EXPECT_TRUE(player.Has<LevelChangedSignal>());
    }

    TEST_F(LevelChangerTest, ARecalculationAtTheSameLevelRaisesNoSignalButUpdatesProgress)
    {
        const Ecs::Entity player = Spawn<PlayerMarker>(10.0f);
        // Moves the unit to level 1 and removes the signal raised by that first change; otherwise
        // the check for no signal would find the old one.
        Pipe.Step();
        // 20 is still below 30, so the level stays 1 while progress goes from 0 to 0.5.
        player.Get<Progression>().Points = 20.0f;
        player.Get<RecalculateLevelSignal>();

        Player->Run();

        EXPECT_FALSE(player.Has<LevelChangedSignal>());
        EXPECT_FLOAT_EQ(player.Get<Progression>().Progress, 0.5f);
    }

    TEST_F(LevelChangerTest, TheDataScaleChangesAtOnceAndTheVisualFollowsOverAFifthOfASecond)
    {
        const Ecs::Entity player = Spawn<PlayerMarker>(30.0f);
        Engine::Transform& visual = player.Get<Progression>().Visual->GetTransform();

        // The frame sets the data scale but moves no tween, so the visual is still at 1 until
        // StepTweens() advances time.
        Pipe.Step();
        EXPECT_FLOAT_EQ(player.Get<Progression>().Scale, 2.0f);
        EXPECT_EQ(visual.LocalScale, glm::vec3(1.0f));

        StepTweens(0.1f);
        EXPECT_GT(visual.LocalScale.x, 1.0f);
        EXPECT_LT(visual.LocalScale.x, 2.0f);
        // All axes must grow together; a mismatch here would mean a distorted unit halfway
        // through.
        EXPECT_EQ(visual.LocalScale.x, visual.LocalScale.z);
        StepTweens(0.1f);
        EXPECT_EQ(visual.LocalScale, glm::vec3(2.0f));
    }
}
