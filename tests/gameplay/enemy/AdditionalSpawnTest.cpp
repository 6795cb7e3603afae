// Later enemy waves: thresholds over the units in play, the running average of start
// points, the teleporting arrival, the end of the spawner, and the level root template.
#include "EnemyTestWorld.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/enemy/AdditionalSpawn.h"
#include "gameplay/enemy/AdditionalSpawnTracker.h"
#include "gameplay/enemy/LevelWithAdditionalSpawnerTemplate.h"
#include "gameplay/enemy/NavMeshData.h"
#include "gameplay/progression/ProgressionSignals.h"
#include "levels/spawner/LevelSpawnedSignal.h"

namespace EnemyTest
{
    namespace
    {
        using Modules::EventGroup::GamePlayState;
        using Modules::EventGroup::RoundFailedState;
        using Vardok::Enemy::Components::AdditionalSpawn;
        using Vardok::Enemy::Data::AdditionalSpawnConfig;
        using Vardok::Enemy::Data::SpawnConfig;
        using Teleporting = Ecs::Filter<Ecs::Inc<EnemyMarker, IgnoreTag>>;

        // The wave tracker over a walkable ground, with an enemy template on disk.
        struct Waves : EnemyScene
        {
            // Declared before the scene manager because that is built from its database: members
            // are constructed in this order and destroyed in reverse, so the database outlives its
            // user.
            TestAssets assets;
            Engine::SceneManager scenes{assets.Database()};
            Ecs::Entity player;

            Waves()
            {
                // The manager is reached through a global pointer, so the destructor has to reset
                // it; otherwise a later test could find a destroyed one.
                Engine::SceneManager::SetCurrent(&scenes);
                // A single level that needs 0 points and has scale 1. The player's scale is set to
                // 1.5 below, so a label scaled by 1.5 cannot have taken its value from this table.
                assets.Write("configs/progression.json", {{"type", "ProgressionConfig"},
                                                          {"StartPoints", 5},
                                                          {"ForNextLevel", {{{"_level", "0"}, {"GetThisLevelPoints", 0}, {"Scale", 1}}}}});
                assets.Write("configs/weapon.json",
                             {{"type", "WeaponConfig"}, {"ConfigForEachLevel", {{{"MinAttackDistance", 0.5}, {"AttackDistance", 2}}}}});
                assets.Write("configs/animator.json", {{"type", "AnimatorConfig"}});
                assets.Write("configs/blue.json", {{"type", "Material"}, {"mainColor", "#3b7dd8"}});
                assets.Write("templates/effect.json", {{"components", {{{"type", "ParticleSystem"}}}}});
                assets.Write("configs/enemy.json", {{"type", "EnemyConfig"},
                                                    {"EnemyColors",
                                                     {{{"Material", "configs/blue.json"},
                                                       {"Color", "#3b7dd8"},
                                                       {"DeathParticle", "templates/effect.json"},
                                                       {"PuddleParticle", "templates/effect.json"}}}},
                                                    {"WeaponConfig", "configs/weapon.json"},
                                                    {"ProgressionConfig", "configs/progression.json"}});
                // The two templates differ in nothing but their name, which lets a test tell from
                // a spawned object which spawner's template was used.
                for (const char* name : {"Enemy", "Other"})
                    assets.Write(std::string("templates/") + name + ".json",
                                 {{"name", name},
                                  {"components",
                                   {{{"type", "EnemyTemplate"},
                                     {"_enemyConfig", "configs/enemy.json"},
                                     {"_agent", ""},
                                     {"_animator", ""},
                                     {"_fov", "Zone"},
                                     {"_vfxRoot", ""},
                                     {"_renderer", "Body"},
                                     {"UI", "Label"},
                                     {"_visual", "Body"}},
                                    {{"type", "NavMeshAgent"}},
                                    {{"type", "UnitAnimator"}, {"_config", "configs/animator.json"}}}},
                                  {"children",
                                   {{{"name", "Body"}, {"components", {{{"type", "MeshRenderer"}, {"mesh", "box"}}}}},
                                    {{"name", "Zone"}, {"components", {{{"type", "FieldOfView"}}}}},
                                    {{"name", "Label"}, {"components", {{{"type", "UnitProgressionUI"}}}}}}}});
                Ground();
                // The tracker is added ahead of the one-frame removal of the level signal, so a
                // signal raised before a step is still there when the tracker runs and is gone by
                // the next step.
                pipe.Add<Vardok::Enemy::Systems::AdditionalSpawnTracker>();
                pipe.OneFrame<Modules::LevelSpawner::LevelSpawnedSignal>();
                pipe.Init();
                pipe.World.Get<Vardok::Components::NavMeshData>(pipe.World.NewEntity()).Data = nav.Triangulation();
                // The player is itself a unit in play: it adds 1 to the count compared with a
                // threshold, and its 100 points enter the average of start points.
                player = PlayerAt({0, 0, 0}, 1, 100.0f);
                player.Get<Progression>().Scale = 1.5f;
            }
            ~Waves() { Engine::SceneManager::SetCurrent(nullptr); }

            // Each wave is a pair: the highest number of units in play at which it starts, then
            // how many enemies it brings. {3, 1} starts at three units or fewer and brings one.
            // The name has to be one of the two templates written by the constructor.
            Ecs::Entity Spawner(std::vector<SpawnConfig> waves, const std::string& enemy = "Enemy")
            {
                auto config = std::make_shared<AdditionalSpawnConfig>();
                config->EnemyTemplateRef = assets.Database().LoadTemplate("templates/" + enemy + ".json");
                config->SpawnConfigs = std::move(waves);
                const Ecs::Entity spawner = pipe.World.NewEntity();
                spawner.Get<AdditionalSpawn>().Config = config;
                return spawner;
            }
            // Matches enemies that still carry IgnoreTag, so it counts those a test tagged by hand
            // as well as those a wave brought.
            [[nodiscard]] Teleporting& Arriving() { return pipe.World.GetFilter<Teleporting>(); }
        };

        // Three units with 100, 40 and 60 points give the first wave 200 / 3 = 66.67. That result
        // stays in the accumulator, so the second wave gets (66.67 + 150) / 1 = 216.67, with the
        // player as the only unit counted.
        TEST(AdditionalSpawnTracker, WaveStartPointsAreARunningAverageOfTheFightersInPlay)
        {
            Waves s;
            s.Enter<GamePlayState>();
            const Ecs::Entity spawner = s.Spawner({{3, 1}, {1, 1}});
            const Ecs::Entity a = s.EnemyAt({5, 0, 0}, 1, false, 40.0f);
            const Ecs::Entity b = s.EnemyAt({-5, 0, 0}, 1, false, 60.0f);
            s.Frame();
            ASSERT_EQ(s.Arriving().Count(), 1) << "three units in play, threshold 3";
            const Ecs::Entity first = s.Arriving().GetEntity(0);
            EXPECT_NEAR(first.Get<Progression>().Points, 200.0f / 3.0f, 1e-3f);
            EXPECT_EQ(spawner.Get<AdditionalSpawn>().SpawnConfigIndex, 1);

            a.Del<UnitMarker>();  // both killed; the arriving enemy does not count yet
            b.Del<UnitMarker>();
            s.player.Get<Progression>().Points = 150.0f;
            s.Frame();
            ASSERT_EQ(s.Arriving().Count(), 2) << "the player alone, threshold 1";
            EXPECT_NEAR(s.Arriving().GetEntity(1).Get<Progression>().Points, 200.0f / 3.0f + 150.0f, 1e-3f)
                << "the previous value is not cleared before the sum";
        }

        // An arrival has three stages: spawned but inactive, shown while still tagged with
        // IgnoreTag, then in play without the tag. Being visible and being in play begin at
        // different moments, so one cannot stand in for the other.
        TEST(AdditionalSpawnTracker, AnArrivingEnemyIsHiddenOutOfPlayAndTeleportsInOnTheMesh)
        {
            Waves s;
            s.Enter<GamePlayState>();
            s.Spawner({{1, 1}});
            s.Frame();
            ASSERT_EQ(s.Arriving().Count(), 1);
            const Ecs::Entity e = s.Arriving().GetEntity(0);
            Engine::GameObject& object = *e.Get<Modules::ViewHub::ObjectView>().SceneObject;
            EXPECT_EQ(object.Name(), "Enemy");
            EXPECT_FALSE(object.ActiveSelf()) << "hidden until the teleport shows it";
            // Only the height is checked, with a tolerance, because the test does not fix which
            // point of the mesh is chosen.
            EXPECT_NEAR(object.GetTransform().Position().y, 0.0f, 0.3f) << "a point of the walkable ground";
            EXPECT_EQ(object.GetTransform().Find("Label")->LocalScale, glm::vec3(1.5f)) << "labels at the player's scale";
            EXPECT_TRUE(e.Has<Vardok::Progression::Components::RecalculateLevelSignal>()) << "spawned as an enemy";
            s.Play(0.3f);
            EXPECT_TRUE(object.ActiveSelf());
            EXPECT_TRUE(e.Has<IgnoreTag>());
            // 0.3 s and 0.9 s add up to 1.2 s, just past the 1.1 s after which the enemy is in
            // play.
            s.Play(0.9f);
            EXPECT_FALSE(e.Has<IgnoreTag>()) << "in play 1.1 s after the start of the teleport";
        }

        // Starts is true exactly when 1 + EnemiesInPlay <= AtThisSpawn, the 1 being the player;
        // EnemiesArriving takes no part in it. For {2, 0, 2} 3 > 2, so nothing starts; for {1, 3,
        // 2} 2 <= 2, so the wave starts although five units exist.
        struct ThresholdCase
        {
            int EnemiesInPlay;
            int EnemiesArriving;
            int AtThisSpawn;
            bool Starts;
        };

        TEST(AdditionalSpawnTracker, WavesWaitForTheUnitsInPlayOnly)
        {
            const std::vector<ThresholdCase> cases = {
                {0, 0, 1, true},   // the player alone
                {2, 0, 3, true},   // the player and two enemies
                {2, 0, 2, false},
                {1, 3, 2, true},   // enemies still teleporting in do not count
                {0, 0, 0, false},  // never while the player lives
            };
            for (const ThresholdCase& c : cases)
            {
                SCOPED_TRACE(testing::Message() << c.EnemiesInPlay << " in play, " << c.EnemiesArriving << " arriving, threshold "
                                                << c.AtThisSpawn);
                Waves s;
                s.Enter<GamePlayState>();
                for (int i = 0; i < c.EnemiesInPlay; ++i)
                    s.EnemyAt({5.0f * (i + 1), 0, 0}, 1);
                // The Get call adds the tag, as it creates a component the entity lacks. The row
                // along z keeps these enemies apart from those in play along x.
                for (int i = 0; i < c.EnemiesArriving; ++i)
                    s.EnemyAt({0, 0, 5.0f * (i + 1)}, 1).Get<IgnoreTag>();
                const Ecs::Entity spawner = s.Spawner({{c.AtThisSpawn, 2}});
                // The first step starts the wave and the second removes the spent spawner. The
                // third shows that nothing more is spawned, and gives a wave that must not start
                // another chance to do so.
                for (int frame = 0; frame < 3; ++frame)
                    s.pipe.Step();
                EXPECT_EQ(s.Arriving().Count(), c.EnemiesArriving + (c.Starts ? 2 : 0));
                EXPECT_EQ(spawner.Has<AdditionalSpawn>(), !c.Starts) << "a started last wave ends the spawner";
            }
        }

        // The arriving enemies do not raise the count, so the player alone keeps meeting threshold
        // 1 and the waves follow each other: 1 enemy after the first step, 1 + 2 = 3 after the
        // second.
        TEST(AdditionalSpawnTracker, OneWavePerFrameAndTheSpawnerGoesOneFrameAfterTheLast)
        {
            Waves s;
            s.Enter<GamePlayState>();
            const Ecs::Entity spawner = s.Spawner({{1, 1}, {1, 2}});
            s.pipe.Step();
            EXPECT_EQ(s.Arriving().Count(), 1);
            s.pipe.Step();
            EXPECT_EQ(s.Arriving().Count(), 3) << "the next threshold is met at once: next frame";
            ASSERT_TRUE(spawner.Has<AdditionalSpawn>()) << "all waves spawned, spawner still pending";
            // The index now equals the number of waves, one past the last, so code that reads the
            // component in this frame must check it before using it to look up a wave.
            EXPECT_EQ(spawner.Get<AdditionalSpawn>().SpawnConfigIndex, 2);
            s.pipe.Step();
            EXPECT_FALSE(spawner.Has<AdditionalSpawn>());
            EXPECT_EQ(s.Arriving().Count(), 3);
        }

        TEST(AdditionalSpawnTracker, NoWaveStartsOutsideTheGameplayState)
        {
            Waves s;
            s.Enter<RoundFailedState>();
            const Ecs::Entity spawner = s.Spawner({{1, 1}});
            s.pipe.Step();
            s.pipe.Step();
            EXPECT_EQ(s.Arriving().Count(), 0);
            EXPECT_EQ(spawner.Get<AdditionalSpawn>().SpawnConfigIndex, 0);
        }

        // The tracker keeps the wave it waits for between frames, and the signal makes it drop
        // that wave. Two units are in play: 2 > 1 blocks the old wave, while 2 <= 5 lets the new
        // one start at once.
        TEST(AdditionalSpawnTracker, ASpawnedLevelForgetsTheWaveWaitedFor)
        {
            Waves s;
            s.Enter<GamePlayState>();
            s.EnemyAt({5, 0, 0}, 1);
            const Ecs::Entity old = s.Spawner({{1, 1}});
            s.pipe.Step();
            EXPECT_EQ(s.Arriving().Count(), 0) << "two in play, threshold 1";
            old.Destroy();
            s.Spawner({{5, 1}});
            s.pipe.World.Get<Modules::LevelSpawner::LevelSpawnedSignal>(s.pipe.World.NewEntity());
            s.pipe.Step();
            EXPECT_EQ(s.Arriving().Count(), 1) << "the new level's wave, not the old threshold";
        }

        // Three units are in play, which is above the first spawner's threshold of 1 and within
        // the second's 5. The threshold and the size of the wave come from the second spawner,
        // while the template and the index that moves on belong to the first.
        TEST(AdditionalSpawnTracker, WithTwoSpawnersTheLastOnesWaveBringsEnemiesOfTheFirst)
        {
            Waves s;
            s.Enter<GamePlayState>();
            s.EnemyAt({5, 0, 0}, 1);
            s.EnemyAt({-5, 0, 0}, 1);
            const Ecs::Entity first = s.Spawner({{1, 2}}, "Enemy");
            const Ecs::Entity second = s.Spawner({{5, 1}}, "Other");
            s.pipe.Step();
            ASSERT_EQ(s.Arriving().Count(), 1) << "the second spawner's wave: threshold 5, one enemy";
            EXPECT_EQ(s.Arriving().GetEntity(0).Get<Modules::ViewHub::ObjectView>().SceneObject->Name(), "Enemy");
            EXPECT_EQ(first.Get<AdditionalSpawn>().SpawnConfigIndex, 1);
            EXPECT_EQ(second.Get<AdditionalSpawn>().SpawnConfigIndex, 0);
        }

        // The entity gets the wave component but no link to the scene object: no ObjectView leads
        // to the root and no EntityRef leads back from it.
        TEST_F(EnemyWorld, TheLevelRootBecomesTheSpawnerWithoutBeingBound)
        {
            Engine::GameObject& root = scene.CreateObject("Level");
            auto& element = root.AddComponent<Vardok::Enemy::EntityTemplates::LevelWithAdditionalSpawnerTemplate>();
            element._spawnConfig = std::make_shared<AdditionalSpawnConfig>();
            const Ecs::Entity e = pipe.World.NewEntity();
            element.Spawn(e, pipe.World);
            ASSERT_TRUE(e.Has<AdditionalSpawn>());
            EXPECT_EQ(e.Get<AdditionalSpawn>().SpawnConfigIndex, 0);
            EXPECT_FALSE(e.Has<Modules::ViewHub::ObjectView>());
            EXPECT_EQ(root.GetComponent<Modules::ViewHub::EntityRef>(), nullptr);

            // Capturing starts only here, so the error cannot come from the valid root above. With
            // _spawnConfig unset, Spawn reports the field by name and leaves the entity without
            // the component.
            Engine::ScopedLogCapture log;
            auto& unset = scene.CreateObject("Other").AddComponent<Vardok::Enemy::EntityTemplates::LevelWithAdditionalSpawnerTemplate>();
            const Ecs::Entity none = pipe.World.NewEntity();
            unset.Spawn(none, pipe.World);
            EXPECT_FALSE(none.Has<AdditionalSpawn>());
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "_spawnConfig"));
        }
    }
}
