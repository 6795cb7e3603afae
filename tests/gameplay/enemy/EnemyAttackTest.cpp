// The enemy attack pass: release after the cool-down, the chase, facing and drop countdown,
// and strikes on targets inside the attack zone.
#include "EnemyTestWorld.h"

#include <vector>

#include "engine/anim/AnimatorController.h"
#include "gameplay/enemy/EnemyAttackProcessing.h"
#include "gameplay/enemy/EnemyAttackedTag.h"
#include "gameplay/enemy/EnemyTargetRemover.h"
#include "gameplay/enemy/RemoveTarget.h"
#include "gameplay/unit/UnitAnimator.h"
#include "gameplay/weapon/WeaponSignals.h"
#include "utils/timers/WaitTimerSystem.h"

namespace EnemyTest
{
    namespace
    {
        using Modules::EventGroup::GamePlayState;
        using Modules::EventGroup::RoundCompletedState;
        using Modules::EventGroup::RoundFailedState;
        using Modules::Utils::WaitTimer;
        using Vardok::Enemy::Components::AttackedTag;
        using Vardok::Enemy::Components::RemoveTarget;
        using Vardok::Enemy::Systems::EnemyAttackProcessing;
        using Vardok::Unit::SceneComponents::UnitAnimator;

        // The attack pass, then the drop countdown, then the wait timers, as the game orders them.
        struct Attack : EnemyScene
        {
            // The order shows in the expected numbers: a countdown or timer started by the attack
            // pass already loses this frame's time in the same frame, so a drop that starts at 0.6
            // reads 0.35 after a step of 0.25.
            Attack()
            {
                Ground();
                pipe.Add<EnemyAttackProcessing>(config);
                pipe.Add<Vardok::Enemy::Systems::EnemyTargetRemover>();
                pipe.Add<Modules::Utils::WaitTimerSystem>();
                pipe.Init();
            }

            // An animator whose strike clips last `setup` and `finish` seconds at full speed.
            UnitAnimator& AnimatorOf(Ecs::Entity enemy, float setup, float finish)
            {
                // The clips carry a name and a length, which is enough for the timing of a strike.
                // Init comes after the config is set, and the marker is then given the animator,
                // since that is where an enemy's animator is looked up.
                auto controller = std::make_shared<Engine::AnimatorController>();
                controller->Clips = {{"Setup", setup, {}, {}}, {"Finish", finish, {}, {}}};
                auto animatorConfig = std::make_shared<Vardok::Unit::Data::AnimatorConfig>();
                animatorConfig->PercentOfOriginalSpeed = 1.0f;
                animatorConfig->HitSetup = {controller, "Setup"};
                animatorConfig->HitFinish = {controller, "Finish"};
                auto& animator = enemy.Get<Modules::ViewHub::ObjectView>().SceneObject->AddComponent<UnitAnimator>();
                animator._config = animatorConfig;
                animator.Init(enemy, pipe.World, config->WeaponConfig);
                enemy.Get<EnemyMarker>().Animator = Engine::PtrOf(&animator);
                return animator;
            }
        };

        // An enemy with AttackedTag but no WaitTimer counts as done with its cool-down, so the
        // first active pass releases it: the tag and the target go, and the agent may move again.
        // That is how a new enemy gets going.
        TEST(EnemyAttackProcessing, ANewEnemyIsReleasedInItsFirstPassWhilePlayingOrAfterTheRoundFailed)
        {
            enum class State
            {
                None,
                Playing,
                Completed,
                Failed
            };
            const std::vector<std::pair<State, bool>> cases = {
                {State::None, false}, {State::Playing, true}, {State::Completed, false}, {State::Failed, true}};
            for (const auto& [state, released] : cases)
            {
                SCOPED_TRACE(static_cast<int>(state));
                Attack s;
                if (state == State::Playing)
                    s.Enter<GamePlayState>();
                if (state == State::Completed)
                    s.Enter<RoundCompletedState>();
                if (state == State::Failed)
                    s.Enter<RoundFailedState>();
                const Ecs::Entity prop = s.Prop({5, 0, 5}, 0);
                const Ecs::Entity enemy = s.EnemyAt({0, 0, 0}, 1, true);
                enemy.Get<AttackedTag>();
                EnemyScene::Target(enemy, prop);
                // Stopped by hand so that the check below can tell a release, which sets the agent
                // going again, from an agent that was moving all along.
                enemy.Get<EnemyMarker>().Agent->SetStopped(true);
                // Goes through each state as well, including the two that release the other enemy,
                // so IgnoreTag is what makes the difference there.
                const Ecs::Entity teleporting = s.EnemyAt({9, 0, 0}, 1, true);
                teleporting.Get<AttackedTag>();
                teleporting.Get<IgnoreTag>();
                s.Frame();
                EXPECT_EQ(enemy.Has<AttackedTag>(), !released);
                EXPECT_EQ(enemy.Has<Targeted>(), !released);
                EXPECT_EQ(enemy.Get<EnemyMarker>().Agent->IsStopped(), !released);
                EXPECT_TRUE(teleporting.Has<AttackedTag>()) << "not released while teleporting in";
            }
        }

        // The pass handles one lost target and then ends, so with two lost in the same frame the
        // second enemy keeps its Targeted component for one more frame. Code that runs after the
        // pass has to allow for a target that is already gone.
        TEST(EnemyAttackProcessing, ALostTargetIsNoticedForOneEnemyPerFrame)
        {
            Attack s;
            s.Enter<GamePlayState>();
            const Ecs::Entity first = s.EnemyAt({0, 0, 0}, 1, true);
            const Ecs::Entity second = s.EnemyAt({0, 0, 4}, 1, true);
            const Ecs::Entity firstProp = s.Prop({9, 0, 0}, 0);
            const Ecs::Entity secondProp = s.Prop({9, 0, 4}, 0);
            EnemyScene::Target(first, firstProp);
            EnemyScene::Target(second, secondProp);
            // The targets are lost in two ways: one entity lives on without its tag, the other no
            // longer exists. Both have to count as lost.
            firstProp.Del<DestructibleTag>();  // both destroyed by someone else
            secondProp.Destroy();
            s.Frame();
            EXPECT_FALSE(first.Has<Targeted>());
            EXPECT_TRUE(second.Has<Targeted>()) << "the pass ended at the first lost target";
            s.Frame();
            EXPECT_FALSE(second.Has<Targeted>());
        }

        // At 1.5 from its target the enemy is inside the stopping distance of 2, but the prop is
        // not put in the attack zone, so no strike follows. In steps of 0.25 the countdown goes
        // from 0.6 to 0.35, 0.10 and -0.15, and the target is dropped in the third step.
        TEST(EnemyAttackProcessing, ReachingTheStoppingDistanceFacesTheTargetAndDropsItAfterTheCountdown)
        {
            Attack s;
            s.Enter<GamePlayState>();
            const Ecs::Entity enemy = s.EnemyAt({0, 0, 0}, 1, true);
            enemy.Get<EnemyMarker>().Agent->StoppingDistance = 2.0f;
            const Ecs::Entity prop = s.Prop({1.5f, 0, 0}, 0);
            EnemyScene::Target(enemy, prop);
            s.pipe.Step(0.25f);
            const glm::vec3 forward = enemy.Get<Modules::ViewHub::ObjectView>().Transform->Forward();
            EXPECT_NEAR(forward.x, 1.0f, 1e-4f) << "turned toward the target on the ground plane";
            EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
            ASSERT_TRUE(enemy.Has<RemoveTarget>());
            EXPECT_FLOAT_EQ(enemy.Get<RemoveTarget>().RemainingTime, 0.6f - 0.25f) << "started at 0.6, counted this frame";
            s.pipe.Step(0.25f);
            EXPECT_FLOAT_EQ(enemy.Get<RemoveTarget>().RemainingTime, 0.6f - 0.5f) << "a running countdown is not restarted";
            s.pipe.Step(0.25f);
            EXPECT_FALSE(enemy.Has<Targeted>()) << "the target never entered the zone";
            EXPECT_FALSE(enemy.Has<RemoveTarget>());
        }

        // The strike depends on the zone and not on distance: the target stands 20 away and is put
        // in the zone by hand. The cool-down is 1.0 + 0.36 = 1.36 s; 1.25 s of play leaves it
        // running, and 0.15 s more, 1.40 s in all, ends it.
        TEST(EnemyAttackProcessing, ATargetInsideTheZoneIsStruckAtOnceAndReleasedAfterTheCoolDown)
        {
            Attack s;
            s.Enter<RoundFailedState>();  // enemies go on fighting after the player's death
            const Ecs::Entity enemy = s.EnemyAt({0, 0, 0}, 1, true);
            // Attached before the first frame, because the cool-down is computed from the
            // animator's setup time when the strike starts.
            const UnitAnimator& animator = s.AnimatorOf(enemy, 0.5f, 0.5f);
            const Ecs::Entity other = s.EnemyAt({20, 0, 0}, 1);
            EnemyScene::Target(enemy, other);
            EnemyScene::InZone(enemy, s.Prop({3, 0, 0}, 0));  // not the target: ignored
            EnemyScene::InZone(enemy, other);
            s.Frame();
            ASSERT_FLOAT_EQ(animator.AttackSetupTime(), 1.0f);
            EXPECT_TRUE(enemy.Has<Vardok::Weapon::Components::StartAttackSignal>());
            EXPECT_TRUE(enemy.Has<AttackedTag>());
            ASSERT_TRUE(enemy.Has<WaitTimer>());
            EXPECT_NEAR(enemy.Get<WaitTimer>().RemainingTime, 1.36f - Frame, 1e-5f) << "AttackSetupTime + 0.36, counted this frame";
            EXPECT_TRUE(enemy.Get<EnemyMarker>().Agent->IsStopped()) << "struck while far along its path";
            EXPECT_FALSE(enemy.Has<RemoveTarget>());
            s.Play(1.25f);
            // Two types share this name: this one is the weapon's tag for a strike that has
            // landed, while the unqualified AttackedTag in this test is the enemy's and stands for
            // the cool-down. Mixing them up would still compile.
            EXPECT_TRUE(enemy.Has<Vardok::Weapon::Components::AttackedTag>()) << "the strike landed (0.5 s finish)";
            EXPECT_TRUE(enemy.Has<AttackedTag>()) << "still cooling down";
            EXPECT_TRUE(enemy.Has<Targeted>());
            s.Play(0.15f);
            EXPECT_FALSE(enemy.Has<AttackedTag>());
            EXPECT_FALSE(enemy.Has<Targeted>()) << "a new target comes from the next choice";
            EXPECT_FALSE(enemy.Get<EnemyMarker>().Agent->IsStopped());
        }
    }
}
