// The point award: prices by kind, the player's pulses and hit signals, and destroyers that
// cannot be paid.
#include <gtest/gtest.h>

#include "gameplay/progression/DestroySignal.h"
#include "gameplay/progression/PointsHolderDestructor.h"
#include "gameplay/progression/ProgressionSignals.h"
#include "gameplay/unit/CombatSignals.h"
#include "gameplay/unit/CrowdUnit.h"

#include "../CombatFixture.h"

namespace CombatTest
{
    using Modules::Vardok::Components::DestroySignal;
    using Modules::Vardok::Progression::Components::RecalculateLevelSignal;
    using Modules::Vardok::Progression::Data::DestructionPoints;
    using Modules::Vardok::Progression::Systems::PointsHolderDestructor;
    using Modules::Vardok::UI::Components::PlayerHittedSignal;
    using Engine::HapticKind;

    // Each test marks victims with a DestroySignal naming their destroyer, then runs the award and
    // reads points, signals and recorded pulses. Calling Award->Run() alone keeps the one-frame
    // signals for checking; Pipe.Step() also removes them.
    class PointsAwardTest : public CombatFixture
    {
    protected:
        PointsAwardTest()
        {
            auto points = std::make_shared<DestructionPoints>();
            points->PointsForCrowdUnit = 3.0f;
            // Entry n is 2 to the power n, so a sum of points shows which entry was paid. The last
            // entry, 128, belongs to level 7.
            points->PointsForEachLevel = {1, 2, 4, 8, 16, 32, 64, 128};
            Award = &Pipe.Add<PointsHolderDestructor>(points);
            Pipe.OneFrame<DestroySignal>().OneFrame<RecalculateLevelSignal>().OneFrame<PlayerHittedSignal>();
            Pipe.Init();
        }

        // The signal sits on the victim and only refers to the destroyer, which may be dead or
        // empty by the time the award runs.
        static void Destroy(Ecs::Entity victim, Ecs::Entity destroyer) { victim.Get<DestroySignal>().Destroyer = destroyer; }

        // Counts with a filter made after the fact, so it sees every current member.
        int HitSignals() { return World().GetFilter<Ecs::Filter<Ecs::Inc<PlayerHittedSignal>>>().Count(); }

        PointsHolderDestructor* Award = nullptr;
        // A killed unit pays half its row's threshold: level 3 gives 40 / 2 = 20 and level 5 gives
        // 90 / 2 = 45.
        std::shared_ptr<ProgressionConfig> EnemyTable = Table({Row("0", 0.0f), Row("3", 40.0f), Row("5", 90.0f)});
    };

    TEST_F(PointsAwardTest, KillingAUnitPaysHalfTheThresholdOfItsLevelInItsOwnTable)
    {
        // The player is given no table, so the price can only come from the victim's: 10 + 40 / 2
        // = 30.
        const Ecs::Entity player = MakeUnit<PlayerMarker>(3, nullptr, 10.0f);
        const Ecs::Entity enemy = MakeUnit<EnemyMarker>(3, EnemyTable);
        Destroy(enemy, player);

        Award->Run();  // alone, so the signals are still there

        EXPECT_FLOAT_EQ(player.Get<Progression>().Points, 30.0f);
        EXPECT_TRUE(player.Has<RecalculateLevelSignal>());
        // The victim loses the components that make it a fighter, but its entity stays alive after
        // the award.
        EXPECT_FALSE(enemy.Has<UnitMarker>());
        EXPECT_FALSE(enemy.Has<Progression>());
        EXPECT_TRUE(enemy.IsAlive());
        EXPECT_EQ(HitSignals(), 1);
        EXPECT_EQ(Pulses(), std::vector{HapticKind::Heavy});  // same level as the player
    }

    TEST_F(PointsAwardTest, TwoPlayerKillsInOneFrameGiveTwoHitSignalsGoneAfterTheFrame)
    {
        // Level 4 lies between the two victims: the level 3 enemy below it gives a medium pulse,
        // the level 5 enemy above it a heavy one.
        const Ecs::Entity player = MakeUnit<PlayerMarker>(4);
        Destroy(MakeUnit<EnemyMarker>(3, EnemyTable), player);
        Destroy(MakeUnit<EnemyMarker>(5, EnemyTable), player);

        Award->Run();  // alone, so the signals are still there
        // Hit signals are counted per kill, so two kills by one player must not merge into one.
        EXPECT_EQ(HitSignals(), 2);
        EXPECT_FLOAT_EQ(player.Get<Progression>().Points, 20.0f + 45.0f);
        EXPECT_EQ(Pulses(), (std::vector{HapticKind::Medium, HapticKind::Heavy}));

        // A whole frame removes the one-frame signals that the lone Run() left behind.
        Pipe.Step();
        EXPECT_EQ(HitSignals(), 0);
        EXPECT_FALSE(player.Has<RecalculateLevelSignal>());
    }

    // The pulse does not simply grow with level: it is light at 0 and 2, medium at 3, heavy at 4
    // and 6, and light again at 7 and 9. The price follows the list, so level 2 pays 1 << 2 = 4,
    // and level 9, past the end, pays the last entry, 128.
    TEST_F(PointsAwardTest, PropsPayTheirLevelsPriceWithAPulseByLevel)
    {
        const struct
        {
            int Level;
            HapticKind Pulse;
        } cases[] = {{0, HapticKind::Light}, {2, HapticKind::Light}, {3, HapticKind::Medium}, {4, HapticKind::Heavy},
                     {6, HapticKind::Heavy}, {7, HapticKind::Light}, {9, HapticKind::Light}};
        for (const auto& c : cases)
        {
            // Recorded pulses add up over the loop, so they are dropped to leave one per case.
            Haptics->Clear();
            const Ecs::Entity player = MakeUnit<PlayerMarker>(9);
            Destroy(MakeProp(c.Level), player);
            // A full frame is fine here: points and pulses outlast it, and it clears the signals
            // before the next case.
            Pipe.Step();
            EXPECT_FLOAT_EQ(player.Get<Progression>().Points, c.Level < 8 ? static_cast<float>(1 << c.Level) : 128.0f)
                << "level " << c.Level;
            EXPECT_EQ(Pulses(), std::vector{c.Pulse}) << "level " << c.Level;
        }
    }

    TEST_F(PointsAwardTest, CrowdUnitsPayTheirPriceWithoutPulseOrHitSignal)
    {
        const Ecs::Entity player = MakeUnit<PlayerMarker>(1);
        // A plain level 0 prop would pay 1. The CrowdUnit component switches it to the crowd price
        // of 3, so the total shows which price was used.
        const Ecs::Entity crowd = MakeProp(0);
        crowd.Get<Modules::Vardok::Crowd::Components::CrowdUnit>();
        Destroy(crowd, player);

        Award->Run();

        EXPECT_FLOAT_EQ(player.Get<Progression>().Points, 3.0f);
        EXPECT_TRUE(Pulses().empty());
        EXPECT_EQ(HitSignals(), 0);
    }

    TEST_F(PointsAwardTest, EnemiesEarnLikeThePlayerWithoutPulsesOrHitSignals)
    {
        const Ecs::Entity enemy = MakeUnit<EnemyMarker>(5, EnemyTable);
        // The level 4 prop pays 16 and the level 3 unit pays 40 / 2 = 20, both to the same enemy
        // in one run.
        Destroy(MakeProp(4), enemy);
        Destroy(MakeUnit<EnemyMarker>(3, EnemyTable), enemy);

        Award->Run();

        EXPECT_FLOAT_EQ(enemy.Get<Progression>().Points, 16.0f + 20.0f);
        EXPECT_TRUE(enemy.Has<RecalculateLevelSignal>());
        EXPECT_TRUE(Pulses().empty());
        EXPECT_EQ(HitSignals(), 0);
    }

    TEST_F(PointsAwardTest, ADestroyerThatIsGoneOrHasNoProgressionEarnsNothingAndTheVictimStillFalls)
    {
        const Ecs::Entity gone = MakeUnit<EnemyMarker>(5, EnemyTable);
        const Ecs::Entity bare = World().NewEntity();
        // Has the player's marker but no Progression, so there is nothing to add points to. The
        // marker alone must not cause a pulse either.
        bare.Get<PlayerMarker>();
        const Ecs::Entity first = MakeProp(2);
        const Ecs::Entity second = MakeProp(2);
        const Ecs::Entity nobody = MakeProp(2);
        Destroy(first, gone);
        Destroy(second, bare);
        // A default entity stands for a destruction with no destroyer at all.
        Destroy(nobody, Ecs::Entity{});
        // Destroyed only after the signal was written, so the signal now holds a handle to a dead
        // entity.
        gone.Destroy();

        Award->Run();

        for (Ecs::Entity prop : {first, second, nobody})
            EXPECT_FALSE(prop.Has<Progression>()) << "destroyed, whoever did it";
        EXPECT_FALSE(bare.Has<RecalculateLevelSignal>());
        EXPECT_TRUE(Pulses().empty());
    }

    // The award works through victims in order and strips each one as it goes. For victim a, b
    // still has its Progression and is paid; for victim b, a has already lost its own and gets
    // nothing.
    TEST_F(PointsAwardTest, UnitsKillingEachOtherInOneFrameBothStopBeingFightersAndOnlyTheFirstProcessedIsPaid)
    {
        const Ecs::Entity a = MakeUnit<EnemyMarker>(3, EnemyTable);
        const Ecs::Entity b = MakeUnit<EnemyMarker>(5, EnemyTable);
        Destroy(a, b);  // a joins the filter first
        Destroy(b, a);
        // An unrelated kill, queued last, shows that the unpayable one before it does not end the
        // run: 40 / 2 = 20 is still paid.
        const Ecs::Entity witness = MakeUnit<EnemyMarker>(1, EnemyTable);
        Destroy(MakeUnit<EnemyMarker>(3, EnemyTable), witness);

        Award->Run();

        for (Ecs::Entity fallen : {a, b})
        {
            EXPECT_FALSE(fallen.Has<Progression>());
            EXPECT_FALSE(fallen.Has<UnitMarker>());
        }
        // b's killer had nothing left to be paid into; a third unit's kill is paid as usual.
        EXPECT_TRUE(b.Has<RecalculateLevelSignal>()) << "b was paid for a before it fell";
        EXPECT_FALSE(a.Has<RecalculateLevelSignal>());
        EXPECT_FLOAT_EQ(witness.Get<Progression>().Points, 20.0f);
    }

    TEST_F(PointsAwardTest, WithVibrationOffNoPulseIsSentAndTheRestHappens)
    {
        // The switch is a static member, so it works without any link to the award system and must
        // be set before Run().
        Modules::VibroService::VibroSettings::VibroEnabled = false;
        const Ecs::Entity player = MakeUnit<PlayerMarker>(2);
        // Both kills would give the player a pulse with vibration on: a level 4 prop, and a unit
        // of a higher level than the player's 2.
        Destroy(MakeProp(4), player);
        Destroy(MakeUnit<EnemyMarker>(3, EnemyTable), player);

        Award->Run();

        EXPECT_TRUE(Pulses().empty());
        EXPECT_FLOAT_EQ(player.Get<Progression>().Points, 16.0f + 20.0f);
        // Only the enemy counts as a hit; the prop pays its 16 points without such a signal.
        EXPECT_EQ(HitSignals(), 1);
    }
}
