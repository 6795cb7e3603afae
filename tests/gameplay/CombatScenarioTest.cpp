// The combat systems in their frame order, driven over a few frames: a strike clears the
// small props in the cone, the points level the player up, and the reactions follow.
#include <gtest/gtest.h>

#include "engine/graphics/MeshRenderer.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "flow/states/StateFactory.h"
#include "gameplay/effects/ChangeMaterialOnDestroyEffector.h"
#include "gameplay/effects/DestructorEffector.h"
#include "gameplay/effects/FailedEffector.h"
#include "gameplay/effects/PlayParticleOnDestroyEffector.h"
#include "gameplay/effects/PuddleCleaner.h"
#include "gameplay/effects/StompedEffector.h"
#include "gameplay/progression/DestroySignal.h"
#include "gameplay/progression/LevelChanger.h"
#include "gameplay/progression/PointsHolderDestructor.h"
#include "gameplay/progression/ProgressionSignals.h"
#include "gameplay/unit/CombatSignals.h"
#include "gameplay/weapon/DestroyOnTouchProcessing.h"
#include "gameplay/weapon/FOV.h"
#include "gameplay/weapon/FOVUpdater.h"
#include "gameplay/weapon/FieldOfView.h"
#include "gameplay/weapon/WeaponAttackedProcessing.h"
#include "gameplay/weapon/WeaponFailedTracker.h"
#include "gameplay/weapon/WeaponSignals.h"
#include "view/hub/References.h"
#include "view/physics/PhysicsSignals.h"

#include "CombatFixture.h"

namespace CombatTest
{
    namespace
    {
        namespace V = Modules::Vardok;
        using V::Components::DestroySignal;
        using V::Progression::Components::LevelChangedSignal;
        using V::Progression::Components::RecalculateLevelSignal;

        // Assembles the combat systems around small tables of its own and drives them through
        // entities. A test puts a signal or tag on an entity, calls Pipe.Step for one pass over
        // the systems, then StepTweens to let the animations they started play out, and reads the
        // outcome from components, transforms and recorded pulses. Damage, payment, level and cone
        // shape are linked through one-frame signals and shared components, so the order in which
        // systems are added is part of what is tested.
        class CombatScenarioTest : public CombatFixture
        {
        protected:
            CombatScenarioTest()
            {
                auto prices = std::make_shared<V::Progression::Data::DestructionPoints>();
                prices->PointsForCrowdUnit = 1.0f;
                // Indexed by prop level: a level 0 prop pays 2 points, level 1 pays 4 and level 2
                // pays 8.
                prices->PointsForEachLevel = {2.0f, 4.0f, 8.0f};
                Weapon->ConfigForEachLevel = {{0.5f, 2.0f, 60.0f}, {0.5f, 3.0f, 70.0f}, {1.0f, 5.0f, 80.0f}};

                // Systems that decide what is hit come first, then the reactions and the payment,
                // then the level changers, and the cone updater last. That lets one Step carry a
                // strike through to new points and progress, and lets the cone take the new level
                // in the same pass.
                Pipe.Add<V::Weapon::Systems::WeaponFailedTracker>();
                Pipe.Add<V::Weapon::Systems::WeaponAttackedProcessing>();
                Pipe.Add<V::Weapon::Systems::DestroyOnTouchProcessing>();
                Pipe.Add<V::Unit::Systems::StompedEffector>();
                Pipe.Add<V::Unit::Systems::FailedEffector>();
                // The height destroyed props are lowered to, checked below as their final y.
                Pipe.Add<V::DestructorEffector>(9.23f);
                Pipe.Add<V::Progression::Systems::PointsHolderDestructor>(prices);
                Pipe.Add<V::Houses::Systems::PlayParticleOnDestroyEffector>();
                Pipe.Add<V::Houses::Systems::ChangeMaterialOnDestroyEffector>();
                Pipe.Add<V::Unit::Systems::PuddleCleaner>(5.0f);
                Pipe.Add<V::Progression::Systems::LevelChanger<PlayerMarker>>(PlayerTable);
                Pipe.Add<V::Progression::Systems::LevelChanger<EnemyMarker>>(EnemyTable);
                Pipe.Add<V::Weapon::Systems::FOVUpdater>();
                // These signals last for one pass, so a test that wants another reaction has to
                // set its signal again. AttackedTag is not among them.
                Pipe.OneFrame<DestroySignal>()
                    .OneFrame<RecalculateLevelSignal>()
                    .OneFrame<LevelChangedSignal>()
                    .OneFrame<V::Unit::Components::StompedSignal>()
                    .OneFrame<V::Unit::Components::FailedSignal>()
                    .OneFrame<V::Weapon::Components::StartAttackSignal>()
                    .OneFrame<V::UI::Components::PlayerHittedSignal>()
                    .OneFrame<Modules::UPhysics::Triggered>();
                // Init comes after the systems and one-frame types are in place, and before the
                // play state is created.
                Pipe.Init();
                Modules::EventGroup::StateFactory::CreateState<Modules::EventGroup::GamePlayState>(World());
            }

            // A freshly spawned player with its cone, as its template leaves it.
            Ecs::Entity SpawnPlayer(float points)
            {
                // Level -100 matches no row, so the first recalculation is certain to be a level
                // change and sets up scale and cone even for a unit that lands on level 0.
                const Ecs::Entity player = MakeUnit<PlayerMarker>(-100, PlayerTable, points);
                // Requests that recalculation on the next Step; until then the level stays at
                // -100.
                player.Get<RecalculateLevelSignal>();
                Engine::GameObject& zone = TransformOf(player).Owner().CreateChild("Zone");
                Box = &zone.AddComponent<Engine::BoxCollider>();
                auto& fov = zone.AddComponent<V::Weapon::SceneComponents::FieldOfView>();
                // The view needs its collider before EntityInit binds it to the player.
                fov._boxCollider = Engine::PtrOf(Box);
                fov._isVisible = false;
                fov.EntityInit(player, World(), true);
                // Written after EntityInit, so this value, with the test's own weapon table, is
                // the one the systems read.
                player.Get<V::Weapon::Components::FOV>() = {Engine::PtrOf(&fov), Weapon};
                return player;
            }

            // A prop with a renderer and an obstacle, bound through its reference components.
            Ecs::Entity House(int level, float x)
            {
                // Starts at y 10, above the 9.23 that destruction lowers it to, so sinking and
                // staying put can be told apart.
                const Ecs::Entity house = MakeProp(level, {x, 10.0f, 2.0f});
                Engine::GameObject& object = TransformOf(house).Owner();
                // The two reference components are plain locals: EntityInit copies what they point
                // to onto the entity, and they can go out of scope afterwards.
                Modules::Utils::MaterialRef material;
                material._renderer = Engine::PtrOf(&object.AddComponent<Engine::MeshRenderer>());
                material.EntityInit(house, World(), true);
                Modules::Utils::NavMeshObstacleRef obstacle;
                obstacle._obstacle = Engine::PtrOf(&object.AddComponent<Engine::NavMeshObstacle>());
                obstacle.EntityInit(house, World(), true);
                return house;
            }

            // Tables are built by member initialisers, which run before the constructor body hands
            // them to the level changers. Units from SpawnPlayer share this same object.
            std::shared_ptr<ProgressionConfig> PlayerTable =
                Table({Row("0", 0.0f, 1.0f), Row("1", 10.0f, 1.25f), Row("2", 20.0f, 1.5f)});
            std::shared_ptr<ProgressionConfig> EnemyTable = Table({Row("0", 0.0f, 1.0f), Row("1", 8.0f, 1.2f)});
            std::shared_ptr<V::Weapon::Data::WeaponConfig> Weapon = std::make_shared<V::Weapon::Data::WeaponConfig>();
            Engine::BoxCollider* Box = nullptr;
        };

        TEST_F(CombatScenarioTest, AStrikeDestroysPropsNotAboveTheStrikerAndItsPointsLevelThePlayerUp)
        {
            const Ecs::Entity player = SpawnPlayer(12.0f);
            Pipe.Step();
            // 12 points lie between the thresholds 10 and 20, hence level 1.
            ASSERT_EQ(player.Get<Progression>().Level, 1);
            // The expected depth is the difference of the row's two distances: 3.0 - 0.5 = 2.5
            // here, and 5.0 - 1.0 = 4.0 once level 2 is reached.
            EXPECT_TRUE(Near(Box->Size, {1.5f, 5.0f, 2.5f}));  // the cone of level 1, shaped at spawn
            // Four frames, enough for the growth tween of the spawn to finish before the strike is
            // set up.
            StepTweens(0.2f);

            // One prop below, one equal to and one above the striker's level 1; the first two must
            // fall and the third must stand.
            const Ecs::Entity small = House(0, 1.0f);
            const Ecs::Entity equal = House(1, 2.0f);
            const Ecs::Entity big = House(2, 3.0f);
            for (Ecs::Entity house : {small, equal, big})
                InZone(player, house);
            player.Get<V::Weapon::Components::StartAttackSignal>();
            Pipe.Step();
            // Starting an attack destroys nothing by itself: the three targets are still listed.
            EXPECT_TRUE(player.Get<EntityInRange>().Refs->size() == 3u);

            player.Get<V::Weapon::Components::AttackedTag>();  // the strike lands
            Pipe.Step();
            StepTweens(0.1f);

            for (Ecs::Entity house : {small, equal})
            {
                const Engine::Transform& transform = TransformOf(house);
                EXPECT_FLOAT_EQ(transform.Position().y, 9.23f);
                EXPECT_FLOAT_EQ(transform.LocalScale.y, 0.01f);
                EXPECT_FALSE(transform.Owner().GetComponent<Engine::NavMeshObstacle>()->Enabled());
                EXPECT_EQ(transform.Owner().GetComponent<Engine::MeshRenderer>()->CurrentMaterial()->MainColor(),
                          glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
                EXPECT_FALSE(house.Has<Progression>());
            }
            EXPECT_TRUE(big.Has<Tags::DestructibleTag>());
            EXPECT_FLOAT_EQ(TransformOf(big).Position().y, 10.0f);

            const auto& p = player.Get<Progression>();
            EXPECT_FLOAT_EQ(p.Points, 12.0f + 2.0f + 4.0f);
            EXPECT_EQ(p.Level, 1);
            // Progress is the share of the way from this level's threshold to the next: (18 - 10)
            // / (20 - 10) = 0.8.
            EXPECT_FLOAT_EQ(p.Progress, 0.8f);
            // The complete record since the test began, so neither the spawn nor the start of the
            // attack added a pulse.
            EXPECT_EQ(Pulses(), (std::vector{Engine::HapticKind::Light, Engine::HapticKind::Light}));

            // The big house next: 8 points reach level 2, the visual grows over 0.2 s, the cone widens.
            player.Get<V::Weapon::Components::AttackedTag>();
            Pipe.Step();
            const Engine::Transform& visual = p.Visual->GetTransform();
            EXPECT_TRUE(big.Has<Tags::DestructibleTag>());  // level 2 stands against level 1
            // 18 + 2 = 20 meets the level 2 threshold exactly, which shows that reaching it is
            // enough. Changing Points alone has no effect on the level; the signal on the next
            // line asks for it.
            player.Get<Progression>().Points += 2.0f;
            player.Get<RecalculateLevelSignal>();
            Pipe.Step();
            EXPECT_EQ(player.Get<Progression>().Level, 2);
            EXPECT_TRUE(Near(Box->Size, {1.5f, 5.0f, 4.0f}));
            // Two frames are half of the 0.2 s growth, so the scale must be strictly between 1.25
            // and 1.5.
            StepTweens(0.1f);
            EXPECT_GT(visual.LocalScale.x, 1.25f);
            EXPECT_LT(visual.LocalScale.x, 1.5f);
            StepTweens(0.1f);
            EXPECT_TRUE(Near(visual.LocalScale, glm::vec3(1.5f)));

            // The big house was listed in the zone at the start and is not added again; the
            // striker's level, now 2, is what makes the same strike succeed.
            player.Get<V::Weapon::Components::AttackedTag>();
            Pipe.Step();
            EXPECT_FALSE(big.Has<Tags::DestructibleTag>());
        }

        TEST_F(CombatScenarioTest, ATouchFromTwoLevelsAboveKillsAnEnemyOnceAndPaysThePlayer)
        {
            // 20 points put the player on level 2 and the enemy starts on level 0, which gives the
            // two-level gap.
            const Ecs::Entity player = SpawnPlayer(20.0f);
            const Ecs::Entity enemy = MakeUnit<EnemyMarker>(-100, EnemyTable, 0.0f);
            enemy.Get<RecalculateLevelSignal>();
            Pipe.Step();
            ASSERT_EQ(enemy.Get<Progression>().Level, 0);

            // The contact is recorded on the victim, with the player as the other party.
            enemy.Get<Modules::UPhysics::Triggered>().Other = player;
            Pipe.Step();
            StepTweens(0.15f);

            EXPECT_FALSE(enemy.Has<UnitMarker>());
            EXPECT_FALSE(enemy.Has<Tags::DestructibleTag>());
            EXPECT_TRUE(Near(TransformOf(enemy).LocalScale, glm::vec3(0.01f)));
            EXPECT_FLOAT_EQ(player.Get<Progression>().Points, 20.0f);  // threshold 0, half of it
            EXPECT_EQ(Pulses(), std::vector{Engine::HapticKind::Medium});

            // Triggered lasts one pass, so a second touch must be written anew. The enemy has
            // already lost its unit marker and destructible tag, and the pulse count must stay at
            // 1.
            enemy.Get<Modules::UPhysics::Triggered>().Other = player;  // the remains touched again
            Pipe.Step();
            EXPECT_EQ(Pulses().size(), 1u);
        }
    }
}
