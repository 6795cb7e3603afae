// Crowd creation when play starts: how many, where, what each crowd unit is made of, and
// the game's crowd template and config as authored.
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "CrowdFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/crowd/CrowdSpawner.h"
#include "gameplay/progression/DestructionTags.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/progression/ProgressionSignals.h"
#include "levels/spawner/LevelEntityTag.h"
#include "view/physics/PhysicsSignals.h"

namespace CrowdTest
{
    namespace
    {
        using Modules::Vardok::Crowd::Systems::CrowdSpawner;
        namespace Tags = Modules::Vardok::Components;
        namespace Progress = Modules::Vardok::Progression::Components;

        // Only the spawner is under test, and the constructor does not add it. Each test prepares
        // its ground first and then calls Start with the config it needs.
        struct CrowdSpawnerTest : CrowdFixture
        {
            void Start(std::shared_ptr<CrowdConfig> config)
            {
                Pipe.Add<CrowdSpawner>(std::move(config));
                Pipe.Init();
            }
        };

        TEST_F(CrowdSpawnerTest, EnteringPlayMakesNumberOfUnitCrowdUnitsOnTheMesh)
        {
            Ground(30.0f);
            Start(Config(12));
            // Opened before play is entered, so the checks at the end cover everything logged
            // while the crowd is made.
            Engine::ScopedLogCapture log;
            EnterPlay();
            Pipe.Step();

            const std::vector<Ecs::Entity> crowd = Crowd();
            ASSERT_EQ(crowd.size(), 12u);
            // Loaded apart from the Config(12) handed to the spawner, to compare the agent's
            // numbers with the file and not with the spawner's own config.
            const std::shared_ptr<CrowdConfig> authored = Assets.LoadConfig<CrowdConfig>(ConfigPath);
            ASSERT_NE(authored, nullptr);
            // Equal positions collapse in a set, so its size is the number of distinct places.
            std::set<std::pair<float, float>> places;
            for (Ecs::Entity e : crowd)
            {
                const glm::vec3 p = PositionOf(e);
                places.insert({p.x, p.z});
                EXPECT_NEAR(p.y, GroundY, 0.3f);
                // Half of the 30 wide ground, which is centred on the origin.
                EXPECT_LE(std::abs(p.x), 15.0f);
                EXPECT_LE(std::abs(p.z), 15.0f);

                const CrowdUnit& unit = e.Get<CrowdUnit>();
                // Must stop the test when it fails, because the lines below dereference the agent.
                ASSERT_TRUE(unit.Agent);
                EXPECT_TRUE(unit.Agent->IsOnNavMesh());
                EXPECT_EQ(unit.Agent->Speed, authored->MoveSpeed) << "the template's own config sets the agent";
                EXPECT_EQ(unit.Agent->Acceleration, authored->MoveAcceleration);
                EXPECT_EQ(unit.Agent->AngularSpeed, authored->RotationSpeed);
                EXPECT_TRUE(unit.Animator);
                EXPECT_TRUE(unit.OnDeath);

                EXPECT_TRUE(e.Has<Tags::DestructibleTag>());
                EXPECT_TRUE(e.Has<Tags::DestroyFullTag>());
                EXPECT_TRUE(e.Has<Modules::LevelSpawner::LevelEntityTag>());
                EXPECT_FALSE(e.Has<Modules::Vardok::Unit::Components::Unit>());
                EXPECT_FALSE(e.Has<Progress::RecalculateLevelSignal>());
                // Checked before Get, which would add a missing Progression and so hide its
                // absence.
                ASSERT_TRUE(e.Has<Progress::Progression>());
                EXPECT_EQ(e.Get<Progress::Progression>().Level, 0);
                EXPECT_EQ(e.Get<Progress::Progression>().Points, 0.0f);

                // The link back from the scene object must name this very entity, not merely
                // exist.
                const auto* ref = e.Get<ObjectView>().SceneObject->GetComponent<Modules::ViewHub::EntityRef>();
                ASSERT_NE(ref, nullptr);
                EXPECT_EQ(ref->Entity, e);
            }
            // Asking for 10 of 12 tolerates a rare coincidence but still fails if the units are
            // stacked on one spot.
            EXPECT_GE(places.size(), 10u) << "random places, not one spot";
            // The streamed front() is evaluated only when the expectation fails, and then the list
            // is not empty; a passing run never calls it on an empty list.
            EXPECT_TRUE(log.Messages(Engine::LogLevel::Warning).empty()) << log.Messages(Engine::LogLevel::Warning).front();
            EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty()) << log.Messages(Engine::LogLevel::Error).front();
        }

        // Counts the crowd after each kind of step: entry into another state, entry into play,
        // plain frames, and a second entry into play.
        TEST_F(CrowdSpawnerTest, EveryEntryIntoPlayAddsAnotherCrowdAndNothingElseDoes)
        {
            Ground(30.0f);
            Start(Config(5));
            // Creating a state of another type shows that the spawner reacts to the play state in
            // particular and not to any state change.
            Modules::EventGroup::StateFactory::CreateState<Modules::EventGroup::NextLevelState>(Pipe.World);
            Pipe.Step();
            EXPECT_EQ(Crowd().size(), 0u) << "another state's entry";
            EnterPlay();
            Pipe.Step();
            EXPECT_EQ(Crowd().size(), 5u);
            Pipe.Step();
            Pipe.Step();
            EXPECT_EQ(Crowd().size(), 5u) << "later frames of the same play";
            EnterPlay();
            Pipe.Step();
            // Five from each entry: the earlier crowd is kept and the new one is added to it.
            EXPECT_EQ(Crowd().size(), 10u);
        }

        TEST_F(CrowdSpawnerTest, WithoutNavMeshDataNoCrowdIsMade)
        {
            Engine::GameObject& ground = Scene().CreateObject("ground");
            ground.GetTransform().LocalPosition = {0.0f, GroundY, 0.0f};
            // The surface component exists but is given no mesh data, so the spawner finds a
            // surface and still has nowhere to place units.
            ground.AddComponent<Engine::NavMeshSurface>();
            Start(Config(5));
            EnterPlay();
            Pipe.Step();
            EXPECT_EQ(Crowd().size(), 0u);
            // The ground is the single root object, so no half-made unit was left in the scene.
            EXPECT_EQ(Scene().RootCount(), 1u);
        }

        TEST_F(CrowdSpawnerTest, TemplateWithoutCrowdUnitTemplateIsLoggedAndLeavesNothing)
        {
            Ground(30.0f);
            std::shared_ptr<CrowdConfig> config = Config(3);
            // The replacement template holds a name and nothing else, so its copies lack the
            // component the spawner looks for. It is set before Start, ahead of the spawner's
            // first use of the config.
            config->CrowdUnitTemplateRef = std::make_shared<Engine::ObjectTemplate>(nlohmann::json{{"name", "Nobody"}});
            Start(config);
            Engine::ScopedLogCapture log;
            EnterPlay();
            Pipe.Step();
            EXPECT_EQ(Crowd().size(), 0u);
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "has no CrowdUnitTemplate"));
            // Three units were asked for, so copies left behind would raise the count above 1.
            EXPECT_EQ(Scene().RootCount(), 1u) << "only the ground: the copy was destroyed";
        }

        TEST_F(CrowdSpawnerTest, AFightingUnitWalkingIntoACrowdUnitTriggersIt)
        {
            Ground(30.0f);
            Start(Config(1));
            EnterPlay();
            Pipe.Step();
            ASSERT_EQ(Crowd().size(), 1u);
            const Ecs::Entity crowd = Crowd().front();

            // Three units to the side is well outside the 0.5 radius given to the fighter below,
            // so the first physics step must report no contact.
            const Ecs::Entity fighter = Fighter(PositionOf(crowd) + glm::vec3(3.0f, 0.5f, 0.0f));
            Engine::GameObject& body = *fighter.Get<ObjectView>().SceneObject;
            // A kinematic body is not moved by gravity or contacts, so the test alone decides
            // where the fighter stands.
            body.AddComponent<Engine::Rigidbody>().IsKinematic = true;
            body.AddComponent<Engine::SphereCollider>().Radius = 0.5f;
            // Shows that Triggered is missing while the two are apart; otherwise its presence
            // after the move would prove nothing.
            Physics.Step();
            EXPECT_FALSE(crowd.Has<Modules::UPhysics::Triggered>());

            // At 0.4 sideways the sphere of radius 0.5 reaches over the crowd unit's own position,
            // so the two overlap.
            body.GetTransform().SetPosition(PositionOf(crowd) + glm::vec3(0.4f, 0.5f, 0.0f));
            Physics.Step();
            ASSERT_TRUE(crowd.Has<Modules::UPhysics::Triggered>());
            // The contact is stored on the crowd unit and names the fighter's entity, not its
            // scene object.
            EXPECT_EQ(crowd.Get<Modules::UPhysics::Triggered>().Other, fighter);
        }
    }
}
