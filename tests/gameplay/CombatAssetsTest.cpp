// The authored combat content loads cleanly and binds as the systems expect: every prop
// template, the progression and weapon tables, the price list and the effect templates.
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/particles/GroundDecal.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/EngineTypes.h"
#include "gameplay/CombatTypes.h"
#include "gameplay/effects/DestroyParticle.h"
#include "gameplay/progression/DestructionPoints.h"
#include "gameplay/weapon/WeaponConfig.h"
#include "gameplay/GameplayAssetTypes.h"
#include "view/hub/References.h"

#include "CombatFixture.h"

namespace CombatTest
{
    namespace
    {
        // Runs the shipped combat templates and tables through a real asset database and checks
        // what arrives in scene objects, entities and config structs. The constructor registers
        // the authored types, then a test loads files, instantiates templates into the fixture's
        // scene and, for props, spawns them onto an entity. Log records are captured throughout,
        // and the tests end by requiring that nothing above Info was logged, so a file that loads
        // with a mere warning still fails.
        class CombatAssetsTest : public CombatFixture
        {
        protected:
            CombatAssetsTest()
            {
                // Registration has to come before the first load in a test body, because the
                // registry resolves authored components by type name.
                RegisterGameplayAssetTypes(Assets.Types());
                // The combat types are added here when the gameplay registration has not already
                // brought them in; PointsHolder stands as the sign that it has, which avoids
                // registering the set twice.
                if (!Assets.Types().Find("PointsHolder"))
                    Modules::Vardok::RegisterCombatTypes(Assets.Types());
            }

            // Errors and warnings that name one of the combat assets.
            [[nodiscard]] std::vector<std::string> Complaints() const
            {
                std::vector<std::string> found;
                // The level alone decides: a record of any level but Info is kept, in log order,
                // so the first entry is the earliest complaint.
                for (const Engine::LogRecord& record : Log.Records())
                    if (record.Level != Engine::LogLevel::Info)
                        found.push_back(record.Message);
                return found;
            }

            // Declared before the database so that the capture is already running while Assets is
            // constructed and outlives it on teardown.
            Engine::ScopedLogCapture Log;
            Engine::AssetDatabase Assets{VARDOK_ASSETS_DIR};
        };

        TEST_F(CombatAssetsTest, EveryPropBindsWithItsLevelObstacleMaterialAndDestroyEffect)
        {
            // House and Bus share level 5, so IsBus is what tells their progression apart.
            const struct
            {
                const char* Name;
                int Level;
                bool IsBus;
            } props[] = {{"Hydrant", 0, false}, {"Bench", 1, false}, {"Tree", 2, false}, {"Car", 3, false}, {"Kiosk", 4, false},
                         {"House", 5, false}, {"Block", 6, false}, {"Tower", 7, false}, {"Bus", 5, true}};
            for (const auto& p : props)
            {
                const std::string path = std::string("templates/props/") + p.Name + ".json";
                Engine::Ptr<Engine::GameObject> object = Assets.Instantiate(Assets.LoadTemplate(path), Scene);
                // A fatal check, because the following lines dereference the object; one broken
                // template therefore ends the test with its path printed.
                ASSERT_TRUE(object) << path;
                auto* element = object->GetComponent<Modules::ViewHub::ViewElement>();
                ASSERT_NE(element, nullptr) << path;
                const Ecs::Entity entity = World().NewEntity();
                // Spawn is the step that carries the object's authored components over to the
                // entity; the checks on tags, progression and references below depend on it.
                element->Spawn(entity, World());

                EXPECT_TRUE(entity.Has<Tags::DestructibleTag>()) << path;
                EXPECT_EQ(entity.Get<Progression>().Level, p.Level) << path;
                EXPECT_EQ(entity.Get<Progression>().IsBus, p.IsBus) << path;
                EXPECT_TRUE(entity.Get<Modules::Utils::ObjectMaterial>().Material) << path;
                EXPECT_TRUE(entity.Get<Modules::Utils::NavMeshObstacle>().Obstacle) << path;
                EXPECT_TRUE(entity.Get<Modules::Vardok::Houses::Components::DestroyParticle>().Particle) << path;
                EXPECT_NE(object->GetComponent<Engine::BoxCollider>(), nullptr) << path;
                EXPECT_TRUE(object->GetComponent<Engine::BoxCollider>()->IsTrigger) << path;
            }
            // The streamed message is evaluated only when the expectation fails, so front() is not
            // reached on an empty list.
            EXPECT_TRUE(Complaints().empty()) << Complaints().front();
        }

        TEST_F(CombatAssetsTest, TablesAreWholeAndAscending)
        {
            for (const char* path : {"configs/progression/PlayerProgression.json", "configs/progression/EnemyProgression.json"})
            {
                const auto table = Assets.LoadConfig<ProgressionConfig>(path);
                ASSERT_TRUE(table) << path;
                ASSERT_FALSE(table->ForNextLevel.empty()) << path;
                // Rows must be numbered from 0 without gaps: the row at index 3 has to report
                // level 3.
                for (std::size_t i = 0; i < table->ForNextLevel.size(); ++i)
                {
                    EXPECT_EQ(table->ForNextLevel[i].Level(), static_cast<int>(i)) << path;
                    // Row 0 has no predecessor to compare with. From row 1 on, both comparisons
                    // are strict, so two levels with equal thresholds or equal scales fail as
                    // surely as descending ones.
                    if (i > 0)
                    {
                        EXPECT_GT(table->ForNextLevel[i].GetThisLevelPoints, table->ForNextLevel[i - 1].GetThisLevelPoints) << path;
                        EXPECT_GT(table->ForNextLevel[i].Scale, table->ForNextLevel[i - 1].Scale) << path;
                    }
                }
            }
            const auto enemyWeapon = Assets.LoadConfig<Modules::Vardok::Weapon::Data::WeaponConfig>("configs/weapon/EnemyWeaponConfig.json");
            ASSERT_TRUE(enemyWeapon);
            EXPECT_EQ(enemyWeapon->ConfigForEachLevel.size(), 11u);
            // Strict as well: a row whose two distances are equal would leave no band in which to
            // attack.
            for (const auto& row : enemyWeapon->ConfigForEachLevel)
                EXPECT_LT(row.MinAttackDistance, row.AttackDistance);
            const auto prices = Assets.LoadConfig<Modules::Vardok::Progression::Data::DestructionPoints>("configs/progression/DestructionPoints.json");
            ASSERT_TRUE(prices);
            EXPECT_EQ(prices->PointsForEachLevel.size(), 8u);  // one price per prop level 0-7
            EXPECT_GT(prices->PointsForCrowdUnit, 0.0f);
            EXPECT_TRUE(Complaints().empty()) << Complaints().front();
        }

        TEST_F(CombatAssetsTest, EffectTemplatesHoldAParticleSystemAndThePuddleADecal)
        {
            for (const char* path : {"templates/effects/DestroyDust.json", "templates/effects/StompDust.json",
                                     "templates/effects/DeathBurst.json", "templates/effects/Puddle.json"})
            {
                Engine::Ptr<Engine::GameObject> object = Assets.Instantiate(Assets.LoadTemplate(path), Scene);
                ASSERT_TRUE(object) << path;
                EXPECT_NE(object->GetComponent<Engine::ParticleSystem>(), nullptr) << path;
            }
            // A second, separate instance of the puddle; the one made in the loop stays in the
            // scene beside it.
            const auto puddle = Assets.Instantiate(Assets.LoadTemplate("templates/effects/Puddle.json"), Scene);
            EXPECT_NE(puddle->GetComponent<Engine::GroundDecal>(), nullptr);
            EXPECT_FALSE(puddle->GetComponent<Engine::ParticleSystem>()->DestroyWhenDone);  // its decal must outlive the splash
            EXPECT_TRUE(Complaints().empty()) << Complaints().front();
        }
    }
}
