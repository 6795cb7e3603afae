// The unit animator: strike timing, failed strikes, stomps and movement values, death and
// puddles, and the teleport arrival.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "gameplay/effects/Puddle.h"
#include "levels/spawner/LevelEntityTag.h"
#include "gameplay/unit/UnitAnimator.h"
#include "gameplay/weapon/WeaponSignals.h"

#include "../CombatFixture.h"

namespace CombatTest
{
    using Modules::Vardok::Unit::Components::Puddle;
    using Modules::Vardok::Unit::Data::AnimatorConfig;
    using Modules::Vardok::Unit::SceneComponents::UnitAnimator;
    using Modules::Vardok::Weapon::Components::AttackedTag;
    using Modules::Vardok::Weapon::Data::WeaponConfig;

    // Puts a UnitAnimator with a real Animator on a player unit and moves time by hand through the
    // tween steps. Strikes, stomps, deaths and teleports can thus be checked at exact moments, by
    // reading animator parameters, particle effects and the components left on entities.
    class UnitAnimatorTest : public CombatFixture
    {
    protected:
        // The three movement values differ from each other and from the initial 0, so reading
        // "move" tells which one was written last.
        static constexpr float Stop = 0.1f;
        static constexpr float Start = 0.6f;
        static constexpr float StompValue = 1.5f;

        UnitAnimatorTest()
        {
            Controller->Parameters = {{"move", "float"}, {"hit", "bool"}, {"hitFailed", "trigger"}, {"win", "bool"}};
            // The clip lengths feed the strike times. Scaled by the 0.8 set below, setup is 0.25 *
            // 0.8 = 0.2 s and finish is 0.5 * 0.8 = 0.4 s.
            Controller->Clips = {Engine::AnimationClip{"HitSetup", 0.25f, {}, {}}, Engine::AnimationClip{"HitFinish", 0.5f, {}, {}}};
            Controller->States = {Engine::AnimatorState{"Idle", "", 1.0f, true}};
            // Called once parameters, clips and states are filled in, and before the controller is
            // given to an Animator.
            Controller->Prepare();
            Config->PercentOfOriginalSpeed = 0.8f;
            Config->MovementAnimKey = "move";
            Config->MovementStopThreshold = Stop;
            Config->MovementStartThreshold = Start;
            Config->MovementStompThreshold = StompValue;
            Config->HitSetup = {Controller, "HitSetup"};
            Config->HitFinish = {Controller, "HitFinish"};
            Config->HitAnimKey = "hit";
            Config->HitFailedAnimKey = "hitFailed";
            Config->WinAnimKey = "win";
            // A strike lands after this wait plus the scaled finish: 0.3 + 0.4 = 0.7 s.
            Weapon->AdditionalAttackWaitTime = 0.3f;

            Unit = MakeUnit<PlayerMarker>(1);
            Engine::GameObject& object = TransformOf(Unit).Owner();
            Rig = &object.AddComponent<Engine::Animator>();
            Rig->SetController(Controller);
            Animator = &object.AddComponent<UnitAnimator>();
            // The component's references are filled by hand, as a scene would do it, and all of
            // these are set before Init().
            Animator->_animator = Engine::PtrOf(Rig);
            Animator->_config = Config;
            Animator->_hit = Effect(object, "Hit");
            Animator->_block = Effect(object, "Block");
            Animator->_death = Effect(object, "Death");
            Animator->_puddle = Effect(object, "Puddle");
            Animator->Init(Unit, World(), Weapon);
        }

        // Each effect is a child of the unit's object, so it goes down with the unit unless it is
        // detached first.
        static Engine::Ptr<Engine::ParticleSystem> Effect(Engine::GameObject& parent, const char* name)
        {
            return Engine::PtrOf(&parent.CreateChild(name).AddComponent<Engine::ParticleSystem>());
        }

        [[nodiscard]] float Movement() const { return Rig->GetFloat("move"); }

        std::shared_ptr<Engine::AnimatorController> Controller = std::make_shared<Engine::AnimatorController>();
        std::shared_ptr<AnimatorConfig> Config = std::make_shared<AnimatorConfig>();
        std::shared_ptr<WeaponConfig> Weapon = std::make_shared<WeaponConfig>();
        Ecs::Entity Unit;
        // Rig and Animator point at components of the unit's object and must not be used once that
        // object is destroyed.
        Engine::Animator* Rig = nullptr;
        UnitAnimator* Animator = nullptr;
    };

    TEST_F(UnitAnimatorTest, TheStrikeHoldsTheHitFlagThenLandsAfterWaitPlusTheScaledFinish)
    {
        // Equals both scaled clips together: (0.25 + 0.5) * 0.8 = 0.6. The extra wait of 0.3 is
        // not part of it.
        EXPECT_FLOAT_EQ(Animator->AttackSetupTime(), 0.6f);
        Animator->Attack();

        // Small steps keep the moments exact to 0.02 s. The checks then close in on each event:
        // the flag drops between 0.2 and 0.4 s, and the strike lands between 0.68 and 0.72 s,
        // around the expected 0.7.
        StepTweens(0.2f, 0.02f);
        EXPECT_TRUE(Rig->GetBool("hit"));
        StepTweens(0.2f, 0.02f);  // 0.4 s
        EXPECT_FALSE(Rig->GetBool("hit"));
        StepTweens(0.28f, 0.02f);  // 0.68 s
        EXPECT_FALSE(Unit.Has<AttackedTag>());
        EXPECT_FALSE(Animator->_hit->HasPlayed());

        StepTweens(0.04f, 0.02f);  // 0.72 s

        EXPECT_TRUE(Unit.Has<AttackedTag>());
        EXPECT_TRUE(Animator->_hit->IsPlaying());
        EXPECT_EQ(Animator->_hit->GetTransform().Parent(), &TransformOf(Unit));  // played in place
    }

    // Once started, a strike does not look at the unit's markers again: the tag arrives on the
    // entity although both are gone. One second is well past the landing at 0.7 s.
    TEST_F(UnitAnimatorTest, AStrikeLandsOnItsEntityEvenIfTheUnitDiedMeanwhile)
    {
        Animator->Attack();
        Unit.Del<PlayerMarker>();
        Unit.Del<UnitMarker>();
        StepTweens(1.0f);
        EXPECT_TRUE(Unit.Has<AttackedTag>());
    }

    // The block effect appears at a random moment, checked here as 0.5 to 0.69 s, that is 0.2 to
    // 0.01 s before the strike would have landed at 0.7.
    TEST_F(UnitAnimatorTest, AFailedStrikeBlocksShortlyBeforeTheStrikeWouldLand)
    {
        for (std::uint64_t seed : {1u, 2u, 3u})
        {
            // A fixed seed makes each random delay repeatable, and three seeds try different
            // delays.
            Engine::Random::Seed(seed);
            // Ends the effect from the previous seed; if it were still playing, the first step
            // would already count as shown.
            Animator->_block->Stop(true);
            Engine::ParticleSystem& block = *Animator->_block;
            Animator->AttackFailed();
            // Stays at -1 if the effect never plays, which then fails the lower bound.
            float shownAt = -1.0f;
            for (float t = 0.01f; t < 1.0f && shownAt < 0.0f; t += 0.01f)
            {
                Tweens.Step(0.01f, 0.01f);
                if (block.IsPlaying())
                    shownAt = t;
            }
            // The slack of 0.011 is a little more than one step of 0.01, because the moment is
            // only known to the nearest step.
            EXPECT_GE(shownAt, 0.5f - 0.011f) << "seed " << seed;
            EXPECT_LE(shownAt, 0.69f + 0.011f) << "seed " << seed;
            EXPECT_TRUE(Rig->GetTrigger(Engine::Animator::StringToHash("hitFailed")));
        }
    }

    TEST_F(UnitAnimatorTest, ASecondStompWithinTheFirstIsIgnored)
    {
        Animator->Stomp();
        StepTweens(0.05f);
        EXPECT_TRUE(Animator->IsStomping());
        EXPECT_FLOAT_EQ(Movement(), StompValue);
        StepTweens(0.5f);
        // This second call comes at 0.55 s, while the first stomp is running. If it restarted the
        // stomp, the unit would still be stomping at 1.05 s.
        Animator->Stomp();
        StepTweens(0.5f);  // 1.05 s after the first

        EXPECT_FALSE(Animator->IsStomping());
        // The unit was not moving, so the end of the stomp writes the stop value rather than the
        // start value.
        EXPECT_FLOAT_EQ(Movement(), Stop);
        // No timer may be left over from the ignored call.
        EXPECT_EQ(Tweens.Count(), 0u);
    }

    // During a stomp the "move" parameter belongs to the stomp. Stop and start calls only change
    // the remembered state, and the last one, start, decides what is written at the end: 0.6.
    TEST_F(UnitAnimatorTest, MovementDuringAStompIsOnlyRecordedAndWrittenWhenItEnds)
    {
        Animator->MovementStart();
        EXPECT_FLOAT_EQ(Movement(), Start);
        Animator->Stomp();
        StepTweens(0.1f);
        Animator->MovementStop();
        Animator->MovementStart();
        EXPECT_FLOAT_EQ(Movement(), StompValue);

        StepTweens(1.0f);

        EXPECT_FLOAT_EQ(Movement(), Start);
        EXPECT_TRUE(Animator->IsMoving());
    }

    TEST_F(UnitAnimatorTest, RepeatedMovementCallsWriteNothingNew)
    {
        Animator->MovementStop();  // not moving yet: nothing
        // Still the initial 0, not the stop value of 0.1, because the unit had not been moving.
        EXPECT_FLOAT_EQ(Movement(), 0.0f);
        Animator->MovementStart();
        // A value the unit animator does not use itself: if the repeated MovementStart() wrote
        // anything, the 9 would be replaced by 0.6.
        Rig->SetFloat("move", 9.0f);
        Animator->MovementStart();
        EXPECT_FLOAT_EQ(Movement(), 9.0f);
        Animator->MovementStop();
        EXPECT_FLOAT_EQ(Movement(), Stop);
    }

    TEST_F(UnitAnimatorTest, WinSetsItsFlagAndStopFreezesTheAnimator)
    {
        Animator->Win();
        EXPECT_TRUE(Rig->GetBool("win"));
        Animator->Stop();
        EXPECT_FALSE(Rig->Enabled());
    }

    TEST_F(UnitAnimatorTest, DeathDetachesItsEffectsAndLeavesAPuddleEntityOfTheLevel)
    {
        // Sets the time that the puddle must record as its own.
        Clock->BeginFrame(2.5);
        TransformOf(Unit).LocalPosition = {3.0f, 9.23f, 4.0f};

        Animator->Death();
        // Removes the former parent at once. Effects still attached would disappear with it, so
        // the checks below depend on Death() having detached them.
        Engine::Destroy(TransformOf(Unit).Owner().Self());

        // The filter asks for all three components together, so it finds the puddle only if it
        // also has a view and the tag of a level entity. Get1 and Get2 follow the order of the
        // types listed.
        auto& puddles = World().GetFilter<Ecs::Filter<Ecs::Inc<Puddle, ObjectView, Modules::LevelSpawner::LevelEntityTag>>>();
        ASSERT_EQ(puddles.Count(), 1);
        EXPECT_FLOAT_EQ(puddles.Get1(0).Time, 2.5f);
        const ObjectView& view = puddles.Get2(0);
        ASSERT_TRUE(view.SceneObject);  // it outlived the unit
        EXPECT_EQ(view.SceneObject->Name(), "Puddle");
        EXPECT_EQ(view.Transform->Parent(), nullptr);
        // Detaching keeps the world position where the unit stood, including its height.
        EXPECT_EQ(view.Transform->Position(), glm::vec3(3.0f, 9.23f, 4.0f));
        EXPECT_EQ(Scene.Find("Death")->GetComponent<Engine::ParticleSystem>()->HasPlayed(), true);
    }

    TEST_F(UnitAnimatorTest, DeathWithoutAPuddleIsLoggedAndLeavesNoPuddle)
    {
        Engine::ScopedLogCapture log;
        // Keeps the death effect but replaces the puddle with null, so only the puddle part can
        // fail.
        Animator->InitDeathParticle(Animator->_death, nullptr);
        Animator->Death();
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "_puddle"));
        EXPECT_EQ((World().GetFilter<Ecs::Filter<Ecs::Inc<Puddle>>>().Count()), 0);
    }

    // Follows the arrival by checkpoints: the hole moves to the level, the unit appears and grows,
    // the hole reaches full width, the effect plays, the unit loses its IgnoreTag, and the hole
    // shrinks again. Each pair of checks brackets the moment of a change.
    TEST_F(UnitAnimatorTest, ATeleportingUnitAppearsThenJoinsPlayAfterOnePointOneSeconds)
    {
        Engine::GameObject& level = Scene.CreateObject("Level");
        Engine::GameObject& arriving = level.CreateChild("Arriving");
        // A size other than 1 shows that the unit grows back to its own scale and not to a fixed
        // one.
        arriving.GetTransform().LocalScale = glm::vec3(1.4f);
        arriving.SetActive(false);
        Engine::GameObject& hole = TransformOf(Unit).Owner().CreateChild("Hole");
        // The hole must return to this small starting scale at the end.
        hole.GetTransform().LocalScale = glm::vec3(0.01f);
        Animator->_hole = hole.Self();
        Animator->_teleport = Effect(TransformOf(Unit).Owner(), "Teleport");
        const Ecs::Entity entity = World().NewEntity();
        entity.Get<Tags::IgnoreTag>();
        entity.Get<Progression>();

        Animator->Teleport(arriving, entity);
        StepTweens(0.1f);
        // The hole now shares the arriving unit's parent, so it no longer depends on the unit that
        // made it.
        EXPECT_EQ(hole.GetTransform().Parent(), &level.GetTransform());
        EXPECT_FALSE(arriving.ActiveSelf());
        StepTweens(0.15f);  // 0.25 s: shown, growing from 0
        EXPECT_TRUE(arriving.ActiveSelf());
        EXPECT_LT(arriving.GetTransform().LocalScale.x, 1.0f);
        StepTweens(0.2f);  // 0.45 s
        // Compared with a tolerance, since the scale is the result of tweened float arithmetic.
        EXPECT_TRUE(glm::all(glm::epsilonEqual(hole.GetTransform().LocalScale, glm::vec3(3.2f, 1.0f, 3.2f), 1e-4f)));
        EXPECT_FALSE(Animator->_teleport->HasPlayed());
        StepTweens(0.1f);  // 0.55 s
        EXPECT_TRUE(Animator->_teleport->HasPlayed());
        StepTweens(0.5f);  // 1.05 s
        // At 1.05 s the unit is visible but still ignored; the tag goes between here and 1.15 s.
        EXPECT_TRUE(entity.Has<Tags::IgnoreTag>());

        StepTweens(0.1f);  // 1.15 s
        EXPECT_FALSE(entity.Has<Tags::IgnoreTag>());
        EXPECT_TRUE(glm::all(glm::epsilonEqual(arriving.GetTransform().LocalScale, glm::vec3(1.4f), 1e-4f)));
        StepTweens(0.7f);
        EXPECT_TRUE(glm::all(glm::epsilonEqual(hole.GetTransform().LocalScale, glm::vec3(0.01f), 1e-4f)));
    }
}
