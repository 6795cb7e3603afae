// The three destruction rules: failed strikes, strike resolution and the touch rule.
#include <gtest/gtest.h>

#include "flow/states/StateFactory.h"
#include "gameplay/progression/DestroySignal.h"
#include "gameplay/unit/CombatSignals.h"
#include "gameplay/unit/HitPhraseView.h"
#include "gameplay/weapon/DestroyOnTouchProcessing.h"
#include "gameplay/weapon/WeaponAttackedProcessing.h"
#include "gameplay/weapon/WeaponConfig.h"
#include "gameplay/weapon/WeaponFailedTracker.h"
#include "gameplay/weapon/WeaponSignals.h"
#include "view/physics/PhysicsSignals.h"

#include "../CombatFixture.h"

namespace CombatTest
{
    using Modules::UPhysics::Triggered;
    using Modules::Vardok::Components::DestroySignal;
    using Modules::Vardok::Unit::Components::FailedSignal;
    using Modules::Vardok::Unit::Components::StompedSignal;
    using Modules::Vardok::Weapon::Components::AttackedTag;
    using Modules::Vardok::Weapon::Components::StartAttackSignal;
    using Modules::Vardok::Weapon::Data::FOVConfig;
    using Modules::Vardok::Weapon::Data::WeaponConfig;
    using Modules::Vardok::Weapon::Systems::DestroyOnTouchProcessing;
    using Modules::Vardok::Weapon::Systems::WeaponAttackedProcessing;
    using Modules::Vardok::Weapon::Systems::WeaponFailedTracker;
    namespace UI = Modules::Vardok::UI::SceneComponents;

    // Records every phrase asked for.
    class PhraseRecorder final : public Engine::Component, public UI::IHitPhrase
    {
    public:
        struct Shown
        {
            glm::vec3 Position;
            int Streak;
        };
        void Hitted(const glm::vec3& position, int streak) override { Calls.push_back({position, streak}); }
        std::vector<Shown> Calls;
    };

    // RunRules plays the rules without ending the frame, so a one-frame signal set before one call
    // is still there in the next; Pipe.Step() clears it. Tests list things in a striker's zone or
    // make them touch, run the rules, then read the signals left behind.
    class WeaponRulesTest : public CombatFixture
    {
    protected:
        WeaponRulesTest()
        {
            // A braced list is evaluated left to right, so the systems enter the pipeline in this
            // order and Rules keeps the same one. The touch rule has to come after strike
            // resolution for its Destroyer to stand when both apply.
            Rules = {&Pipe.Add<WeaponFailedTracker>(), &Pipe.Add<WeaponAttackedProcessing>(), &Pipe.Add<DestroyOnTouchProcessing>()};
            // AttackedTag is not in this list: strike resolution itself has to take it off, or the
            // same strike would be resolved again on the next run.
            Pipe.OneFrame<DestroySignal>().OneFrame<FailedSignal>().OneFrame<StompedSignal>().OneFrame<StartAttackSignal>();
            Pipe.Init();
            Phrases = &Scene.CreateObject("Phrases").AddComponent<PhraseRecorder>();
            World().NewEntity().Get<UI::HitPhraseView>().View = Engine::PtrOf(Phrases);
        }

        // The three rules in their frame order, without the end frame, so this frame's
        // signals can be read.
        void RunRules()
        {
            for (Ecs::IRunSystem* rule : Rules)
                rule->Run();
        }

        // Triggered goes on the thing being touched and names the toucher in Other, so swapping
        // the arguments would test the crushing the other way round. A null toucher is allowed.
        static void Touch(Ecs::Entity touched, Ecs::Entity toucher) { touched.Get<Triggered>().Other = toucher; }

        std::vector<Ecs::IRunSystem*> Rules;
        PhraseRecorder* Phrases = nullptr;
    };

    TEST_F(WeaponRulesTest, AStrikeOnAnEqualLevelDestroysItWithoutFailing)
    {
        const Ecs::Entity striker = MakeUnit<PlayerMarker>(4);
        const Ecs::Entity enemy = MakeUnit<EnemyMarker>(4);
        InZone(striker, enemy);
        // Get adds the component when it is absent, which is how the tests set tags and signals.
        // StartAttackSignal asks for the failed check, AttackedTag for the resolution.
        striker.Get<StartAttackSignal>();
        RunRules();
        EXPECT_FALSE(striker.Has<FailedSignal>());

        striker.Get<AttackedTag>();
        RunRules();

        // Checked with ASSERT because Get on the next line would otherwise create an empty
        // DestroySignal.
        ASSERT_TRUE(enemy.Has<DestroySignal>());
        EXPECT_EQ(enemy.Get<DestroySignal>().Destroyer, striker);
        EXPECT_FALSE(striker.Has<AttackedTag>());
    }

    TEST_F(WeaponRulesTest, AStrikeAmongABiggerEnemyFailsTakesTheSmallPropAndTellsThePlayerToGrow)
    {
        const Ecs::Entity striker = MakeUnit<PlayerMarker>(3);
        TransformOf(striker).LocalPosition = {4.0f, 9.23f, 1.0f};
        // One bigger entry is enough to fail the strike: 5 is above 3. The prop at 2 is not, so
        // the same strike still destroys it.
        const Ecs::Entity enemy = MakeUnit<EnemyMarker>(5);
        const Ecs::Entity prop = MakeProp(2);
        InZone(striker, enemy);
        InZone(striker, prop);

        striker.Get<StartAttackSignal>();
        RunRules();
        EXPECT_TRUE(striker.Has<FailedSignal>());

        // Ends the frame, clearing StartAttackSignal and FailedSignal before the hit lands. The
        // rules run in this step too, but with no AttackedTag yet there is no strike to resolve.
        Pipe.Step();
        striker.Get<AttackedTag>();
        RunRules();

        EXPECT_TRUE(prop.Has<DestroySignal>());
        EXPECT_FALSE(enemy.Has<DestroySignal>());
        ASSERT_EQ(Phrases->Calls.size(), 1u);
        EXPECT_EQ(Phrases->Calls[0].Streak, -1);
        EXPECT_EQ(Phrases->Calls[0].Position, glm::vec3(4.0f, 9.23f, 1.0f));
    }

    TEST_F(WeaponRulesTest, AnEnemyStrikingSomethingBiggerShowsNoPhrase)
    {
        // 3 is above 1, the same situation that gives a player a phrase, so the EnemyMarker is
        // what keeps the recorder empty.
        const Ecs::Entity striker = MakeUnit<EnemyMarker>(1);
        const Ecs::Entity big = MakeProp(3);
        InZone(striker, big);
        striker.Get<AttackedTag>();

        RunRules();

        EXPECT_FALSE(big.Has<DestroySignal>());
        EXPECT_TRUE(Phrases->Calls.empty());
    }

    TEST_F(WeaponRulesTest, ResolutionSkipsTheStrikerItselfAndWhatIsNoLongerDestructible)
    {
        // At level 6 the striker could destroy every entry by level, itself included since equal
        // levels pass, so levels cannot be what spares them.
        const Ecs::Entity striker = MakeUnit<PlayerMarker>(6);
        const Ecs::Entity remains = MakeProp(1);
        remains.Del<Tags::DestructibleTag>();
        const Ecs::Entity gone = MakeProp(1);
        InZone(striker, striker);
        InZone(striker, remains);
        InZone(striker, gone);
        // Destroyed after being listed, so the zone holds a reference to a dead entity that
        // resolution must step over.
        gone.Destroy();
        striker.Get<AttackedTag>();

        RunRules();

        EXPECT_FALSE(striker.Has<DestroySignal>());
        EXPECT_FALSE(remains.Has<DestroySignal>());
        EXPECT_EQ(striker.Get<EntityInRange>().Refs->size(), 3u);  // resolution does not prune
    }

    TEST_F(WeaponRulesTest, FailedCheckPrunesDeadEntriesAndCountsAnythingListedAtItsLevel)
    {
        const Ecs::Entity striker = MakeUnit<EnemyMarker>(0);
        // Level 9 would fail a level 0 striker if it still counted, so the dead entry has to be
        // dropped before levels are compared.
        const Ecs::Entity gone = MakeUnit<EnemyMarker>(9);
        const Ecs::Entity levelless = MakeProp(0);
        levelless.Del<Progression>();
        InZone(striker, gone);
        InZone(striker, levelless);
        InZone(striker, striker);
        gone.Destroy();
        striker.Get<StartAttackSignal>();

        RunRules();

        EXPECT_FALSE(striker.Has<FailedSignal>());  // no Progression counts as level 0, not above 0
        EXPECT_EQ(striker.Get<EntityInRange>().Refs->size(), 2u);
    }

    TEST_F(WeaponRulesTest, TouchRuleByLevels)
    {
        // A level-0 prop falls even to a level-0 toucher, while a level-1 prop needs level 3, two
        // above. The level-5 bus falls to 2 but not to 1, whatever its own level. A unit needs a
        // gap of two: 2 under 4 is crushed, 3 under 4 is not, and level 0 gives a unit no
        // exception.
        const struct
        {
            const char* Name;
            int Touched;
            bool TouchedIsUnit;
            bool IsBus;
            int Toucher;
            bool Crushed;
        } cases[] = {
            {"level-0 prop under level 2", 0, false, false, 2, true},
            {"level-0 prop under level 0", 0, false, false, 0, true},
            {"level-1 prop under level 2", 1, false, false, 2, false},
            {"level-1 prop under level 3", 1, false, false, 3, true},
            {"bus of level 5 under level 2", 5, false, true, 2, true},
            {"bus of level 5 under level 1", 5, false, true, 1, false},
            {"unit two levels below", 2, true, false, 4, true},
            {"unit one level below", 3, true, false, 4, false},
            {"level-0 unit under level 1", 0, true, false, 1, false},
        };
        for (const auto& c : cases)
        {
            Progression touched;
            touched.Level = c.Touched;
            touched.IsBus = c.IsBus;
            EXPECT_EQ(DestroyOnTouchProcessing::IsCrushed(touched, c.TouchedIsUnit, c.Toucher), c.Crushed) << c.Name;
        }
    }

    TEST_F(WeaponRulesTest, TouchCrushesOnlyDuringPlayAndStompsTheToucher)
    {
        const Ecs::Entity unit = MakeUnit<PlayerMarker>(2);
        const Ecs::Entity prop = MakeProp(0);
        Touch(prop, unit);
        RunRules();
        EXPECT_FALSE(prop.Has<DestroySignal>());  // no GamePlayState yet

        Modules::EventGroup::StateFactory::CreateState<Modules::EventGroup::GamePlayState>(World());
        // The Triggered from before is still on the prop, as no frame has ended, so the new state
        // is the one thing that changed between the two runs.
        RunRules();

        ASSERT_TRUE(prop.Has<DestroySignal>());
        EXPECT_EQ(prop.Get<DestroySignal>().Destroyer, unit);
        EXPECT_TRUE(unit.Has<StompedSignal>());
    }

    TEST_F(WeaponRulesTest, OnlyLivingFightingUnitsCrushAndIgnoredThingsAreLeftAlone)
    {
        Modules::EventGroup::StateFactory::CreateState<Modules::EventGroup::GamePlayState>(World());
        const Ecs::Entity dead = MakeUnit<EnemyMarker>(5);
        dead.Del<UnitMarker>();
        const Ecs::Entity unit = MakeUnit<EnemyMarker>(5);
        // Level-0 props, the easiest to crush, with play already running: the missing toucher, the
        // removed UnitMarker and the IgnoreTag are then the reasons nothing happens.
        const Ecs::Entity byNobody = MakeProp(0);
        const Ecs::Entity byTheDead = MakeProp(0);
        const Ecs::Entity ignored = MakeProp(0);
        ignored.Get<Tags::IgnoreTag>();
        Touch(byNobody, Ecs::Entity{});
        Touch(byTheDead, dead);
        Touch(ignored, unit);

        RunRules();

        for (Ecs::Entity prop : {byNobody, byTheDead, ignored})
            EXPECT_FALSE(prop.Has<DestroySignal>());
        EXPECT_FALSE(unit.Has<StompedSignal>());
    }

    TEST_F(WeaponRulesTest, StruckAndTouchedInOneFrameTheToucherIsTheDestroyer)
    {
        Modules::EventGroup::StateFactory::CreateState<Modules::EventGroup::GamePlayState>(World());
        const Ecs::Entity striker = MakeUnit<EnemyMarker>(3);
        const Ecs::Entity toucher = MakeUnit<PlayerMarker>(3);
        // Both rules apply: 1 is not above the striker's 3, and the toucher is two levels higher.
        // Resolution runs first and the touch rule after it, so the later Destroyer stands.
        const Ecs::Entity prop = MakeProp(1);
        InZone(striker, prop);
        striker.Get<AttackedTag>();
        Touch(prop, toucher);

        RunRules();

        EXPECT_EQ(prop.Get<DestroySignal>().Destroyer, toucher);
    }

    TEST(WeaponConfigTest, RowsByLevelReuseTheLastRowPastTheTable)
    {
        WeaponConfig config;
        // Two rows serve levels 0 and 1; level 7 falls back to the second. The attack distance is
        // the middle number, and the average for level 1 is (1 + 4) / 2 = 2.5.
        config.ConfigForEachLevel = {{0.5f, 2.0f, 60.0f}, {1.0f, 4.0f, 80.0f}};
        EXPECT_FLOAT_EQ(config.GetConfigByLevel(0).AttackDistance, 2.0f);
        EXPECT_FLOAT_EQ(config.GetConfigByLevel(1).AttackDistance, 4.0f);
        EXPECT_FLOAT_EQ(config.GetConfigByLevel(7).AttackDistance, 4.0f);
        EXPECT_FLOAT_EQ(config.GetConfigByLevel(1).AverageDistance(), 2.5f);
    }
}
