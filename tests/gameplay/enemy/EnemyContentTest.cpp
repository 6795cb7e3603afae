// The authored enemy: its configs and template load cleanly, it spawns with a colour, and
// in play it walks to a prop, strikes it and is paid for it.
#include "EnemyTestWorld.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "gameplay/effects/DestructorEffector.h"
#include "gameplay/enemy/AdditionalSpawnConfig.h"
#include "gameplay/enemy/EnemyAttackProcessing.h"
#include "gameplay/enemy/EnemyDestructor.h"
#include "gameplay/enemy/EnemyMoveEffector.h"
#include "gameplay/enemy/EnemyTargetRemover.h"
#include "gameplay/enemy/EnemyTemplate.h"
#include "gameplay/enemy/OnEnemyLevelUp.h"
#include "gameplay/enemy/StrategyProcessing.h"
#include "gameplay/progression/DestroySignal.h"
#include "gameplay/progression/LevelChanger.h"
#include "gameplay/progression/PointsHolderDestructor.h"
#include "gameplay/unit/CombatSignals.h"
#include "gameplay/unit/UnitAnimator.h"
#include "gameplay/weapon/FOVUpdater.h"
#include "gameplay/weapon/WeaponAttackedProcessing.h"
#include "gameplay/weapon/WeaponFailedTracker.h"
#include "gameplay/weapon/WeaponSignals.h"
#include "utils/timers/WaitTimerSystem.h"

namespace EnemyTest
{
    namespace
    {
        using Vardok::Enemy::Data::AdditionalSpawnConfig;
        using Vardok::Enemy::Data::EnemyConfig;
        using Vardok::Enemy::EntityTemplates::EnemyTemplate;

        // Returns an empty entity when the template cannot be instantiated or its root has no
        // EnemyTemplate, so callers must check the result before they use it. The world entity is
        // made only after both checks, so a failure leaves no stray entity behind.
        Ecs::Entity SpawnFromTemplate(EnemyScene& s, Engine::AssetDatabase& assets, const glm::vec3& position)
        {
            const Engine::Ptr<Engine::GameObject> object =
                assets.Instantiate(assets.LoadTemplate("templates/units/enemy.json"), s.scene, position, glm::quat(1, 0, 0, 0));
            EnemyTemplate* element = object ? object->GetComponent<EnemyTemplate>() : nullptr;
            if (!element)
                return {};
            const Ecs::Entity entity = s.pipe.World.NewEntity();
            element->Spawn(entity, s.pipe.World);
            return entity;
        }

        TEST(EnemyContent, ConfigsAndTemplateLoadWithoutComplaint)
        {
            auto assets = TestAssets::Game();
            EnemyScene s;
            s.pipe.Init();
            // Capturing starts before the first config is loaded, so the two checks at the end
            // cover the loading, the instantiation and the spawn.
            Engine::ScopedLogCapture log;
            Engine::AssetDatabase& db = assets->Database();

            const auto config = db.LoadConfig<EnemyConfig>("configs/enemy/EnemyConfig.json");
            ASSERT_NE(config, nullptr);
            EXPECT_GE(config->EnemyColors.size(), 3u);
            for (const auto& color : config->EnemyColors)
            {
                EXPECT_NE(color.Material, nullptr);
                EXPECT_EQ(color.Color.a, 1.0f);
                ASSERT_NE(color.DeathParticle, nullptr);
                ASSERT_NE(color.PuddleParticle, nullptr);
            }
            EXPECT_NE(config->WeaponConfig, nullptr);
            ASSERT_NE(config->ProgressionConfig, nullptr);
            EXPECT_FALSE(config->ProgressionConfig->ForNextLevel.empty());

            const auto waves = db.LoadConfig<AdditionalSpawnConfig>("configs/enemy/AdditionalSpawnConfig.json");
            ASSERT_NE(waves, nullptr);
            EXPECT_GE(waves->SpawnConfigs.size(), 2u);
            EXPECT_LE(waves->SpawnConfigs.size(), 3u);
            EXPECT_EQ(waves->EnemyTemplateRef, db.LoadTemplate("templates/units/enemy.json"));

            const Engine::Ptr<Engine::GameObject> object =
                db.Instantiate(db.LoadTemplate("templates/units/enemy.json"), s.scene, {0, 0, 0}, glm::quat(1, 0, 0, 0));
            ASSERT_TRUE(object);
            const Engine::Transform& root = object->GetTransform();
            ASSERT_NE(root.Find("Model"), nullptr);
            const Engine::Transform& model = *root.Find("Model");
            // The paths the humanoid animator controller keys, below the animated object.
            for (const char* path : {"Body", "Body/ArmL", "Body/ArmR", "Body/LegL", "Body/LegR", "Body/Head"})
                EXPECT_NE(model.Find(path), nullptr) << path;
            EXPECT_NE(model.Owner().GetComponent<Engine::Animator>(), nullptr);
            EXPECT_NE(model.Owner().GetComponent<Engine::CapsuleCollider>(), nullptr);
            ASSERT_NE(object->GetComponent<Engine::Rigidbody>(), nullptr);
            // A kinematic body is not moved by forces or gravity, so physics does not compete with
            // the navigation agent for the enemy's position.
            EXPECT_TRUE(object->GetComponent<Engine::Rigidbody>()->IsKinematic);

            const EnemyTemplate& element = *object->GetComponent<EnemyTemplate>();
            // This compares pointers, so it holds only if the template was given the very instance
            // loaded above and not a second copy.
            EXPECT_EQ(element._enemyConfig, config);
            EXPECT_TRUE(element._agent);
            EXPECT_TRUE(element._fov);
            EXPECT_TRUE(element._animator);
            EXPECT_TRUE(element._vfxRoot);
            EXPECT_TRUE(element._renderer);
            EXPECT_TRUE(element.UI);
            EXPECT_TRUE(element._visual);
            EXPECT_TRUE(element.Animator()->_hole);
            EXPECT_TRUE(element.Animator()->_teleport);
            // Read before Spawn, so the time has to come from the authored assets alone. The
            // enemy's cool-down after a strike is built on it.
            EXPECT_GT(element.Animator()->AttackSetupTime(), 0.0f);

            const Ecs::Entity e = s.pipe.World.NewEntity();
            object->GetComponent<EnemyTemplate>()->Spawn(e, s.pipe.World);
            // The test does not assume which of the colours is chosen; it reads the choice back
            // and checks that the label frame and the torso both follow it.
            const auto& color = e.Get<EnemyMarker>().Color;
            ASSERT_TRUE(color.has_value());
            EXPECT_EQ(root.Find("LabelAnchor/Label/Frame")->Owner().GetComponent<Engine::Image>()->Tint, color->Color);
            EXPECT_EQ(root.Find("Model/Body/Torso")->Owner().GetComponent<Engine::MeshRenderer>()->SharedMaterial(), color->Material);

            // The streamed front() is evaluated only when the check fails, that is when the list
            // holds at least one message, so it is not called on an empty list. It puts the first
            // complaint into the test's output.
            EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty()) << log.Messages(Engine::LogLevel::Error).front();
            EXPECT_TRUE(log.Messages(Engine::LogLevel::Warning).empty()) << log.Messages(Engine::LogLevel::Warning).front();
        }

        // The enemy systems with the strike resolution and the point award between them, in the
        // gameplay order, over a ground, a collision world and the authored enemy.
        struct Fight : EnemyScene
        {
            // Has to stay above enemyConfig, whose initializer loads from it: members are
            // initialised in the order of their declaration.
            std::unique_ptr<TestAssets> assets = TestAssets::Game();
            Engine::PhysicsWorld physics;
            std::shared_ptr<EnemyConfig> enemyConfig = assets->Database().LoadConfig<EnemyConfig>("configs/enemy/EnemyConfig.json");

            Fight()
            {
                Engine::PhysicsWorld::SetCurrent(&physics);
                auto prices = std::make_shared<Vardok::Progression::Data::DestructionPoints>();
                // One price, for level 0. The crate is made with level 0, so its destruction is
                // worth 5 points, the figure checked at the end of the test.
                prices->PointsForEachLevel = {5.0f};
                using namespace Vardok;
                // The order carries a strike through the frame: an enemy gets its target, the
                // attack pass acts on it, the weapon systems settle the hit, and the points are
                // awarded before LevelChanger looks at them. OnEnemyLevelUp comes later still, so
                // it can see a level change in the frame it happens.
                pipe.Add<Enemy::Systems::StrategyProcessing>(enemyConfig);
                pipe.Add<Enemy::Systems::EnemyAttackProcessing>(enemyConfig);
                pipe.Add<Enemy::Systems::EnemyTargetRemover>();
                pipe.Add<Enemy::Systems::EnemyMoveEffector>();
                pipe.Add<Weapon::Systems::WeaponFailedTracker>();
                pipe.Add<Weapon::Systems::WeaponAttackedProcessing>();
                pipe.Add<DestructorEffector>(0.0f);
                pipe.Add<Vardok::Progression::Systems::PointsHolderDestructor>(prices);
                pipe.Add<Enemy::Systems::EnemyDestructor>();
                pipe.Add<Vardok::Progression::Systems::LevelChanger<EnemyMarker>>(enemyConfig->ProgressionConfig);
                pipe.Add<Weapon::Systems::FOVUpdater>();
                pipe.Add<Enemy::Systems::OnEnemyLevelUp>(enemyConfig);
                pipe.Add<Modules::Utils::WaitTimerSystem>();
                // The signals are cleared after the last system, so each lives through the systems
                // that follow its sender in the same frame. A system placed ahead of the sender
                // would miss it.
                pipe.OneFrame<Vardok::Components::DestroySignal>()
                    .OneFrame<Vardok::Progression::Components::RecalculateLevelSignal>()
                    .OneFrame<Vardok::Progression::Components::LevelChangedSignal>()
                    .OneFrame<Unit::Components::FailedSignal>()
                    .OneFrame<Weapon::Components::StartAttackSignal>();
                pipe.Init();
                Ground();
                Enter<Modules::EventGroup::GamePlayState>();
            }
            // The body of a destructor runs before the members are destroyed, so the global
            // pointer is reset while the world it points to still exists.
            ~Fight() { Engine::PhysicsWorld::SetCurrent(nullptr); }

            Ecs::Entity Crate(const glm::vec3& position)
            {
                const Ecs::Entity prop = Prop(position, 0);
                Engine::GameObject& object = *prop.Get<Modules::ViewHub::ObjectView>().SceneObject;
                auto& box = object.AddComponent<Engine::BoxCollider>();
                // A trigger reports overlaps without pushing back, so the zone can find the crate
                // while the crate blocks nobody. The centre at 0.5 stands a box of height 1 on the
                // ground, from y = 0 to y = 1.
                box.IsTrigger = true;
                box.Center = {0, 0.5f, 0};
                return prop;
            }
            void Step()
            {
                // Physics goes first, so the systems in Frame() work with the overlaps it has just
                // found.
                physics.Step();
                Frame();
            }
        };

        TEST(EnemyContent, AnAuthoredEnemyWalksToAPropStrikesItAndIsPaid)
        {
            Fight s;
            const Ecs::Entity enemy = SpawnFromTemplate(s, s.assets->Database(), {0, 0, 0});
            ASSERT_TRUE(enemy.Has<EnemyMarker>());
            const Ecs::Entity crate = s.Crate({0, 0, 6});
            bool walked = false;
            // At most 480 frames, so an enemy that fails to get there fails the checks below
            // instead of hanging the test. The loop ends as soon as the crate loses its tag.
            for (int frame = 0; frame < 8 * 60 && crate.Has<DestructibleTag>(); ++frame)
            {
                s.Step();
                // Stays true once set, because the enemy may be standing still again by the time
                // the loop ends.
                walked = walked || enemy.Get<EnemyMarker>().Animator->IsMoving();
            }
            EXPECT_FALSE(crate.Has<DestructibleTag>()) << "the crate was struck down";
            EXPECT_TRUE(walked);
            EXPECT_FLOAT_EQ(enemy.Get<Progression>().Points, 5.0f);
            EXPECT_EQ(enemy.Get<Progression>().Level, 0);
            // The limit of 2.5 is the reach of 2 plus half the crate's width, 0.5, measured from
            // the enemy's position to the crate's centre.
            const glm::vec3 at = enemy.Get<Modules::ViewHub::ObjectView>().Transform->Position();
            // The zone reaches 2 ahead at level 0, and the crate is 1 wide.
            EXPECT_LT(glm::distance(at, glm::vec3(0, 0, 6)), 2.5f) << "it went there";
        }
    }
}
