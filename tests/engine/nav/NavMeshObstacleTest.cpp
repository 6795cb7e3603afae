// Carving obstacles: props close a passage and opening them (disable, deactivate,
// destroy, stop carving) lets paths and agents through; turned and moved obstacles;
// many obstacles at once; the obstacle capacity.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "NavTestWorld.h"
#include "engine/core/Log.h"

namespace Engine::NavTest
{
    namespace
    {
        // A 30 x 12 ground split by a wall at x = 0 with a 3-unit gap at z = 0.
        struct PassageTest : NavWorldTest
        {
            // The ground must come with both walls: 12 units of depth end at z = -6 and 6, and the
            // walls reach exactly that far, so the gap is the only way across and closing it cuts
            // the mesh in two.
            void SetUp() override
            {
                Ground(30.0f, 12.0f);
                // Each wall is 4.5 long and centred 3.75 off the middle, so this one spans z = -6
                // to -1.5 and its twin 1.5 to 6.
                Block(At(0.0f, -3.75f), {1.0f, 3.0f, 4.5f});
                Block(At(0.0f, 3.75f), {1.0f, 3.0f, 4.5f});
            }

            // Searches a new path on every call, so a test can call it straight after a change
            // without a Step: the query itself has to take in what changed. Both ends lie on the
            // ground either side of the wall, so a closed gap gives Partial.
            NavPathStatus Crossing() { return world.CalculatePath(At(-10.0f, 0.0f), At(10.0f, 0.0f)).Status; }
        };

        // OpeningName uses these values as array indices, so their order must match its list. A
        // new value also needs a case in the switch and an entry in the instantiation below.
        enum class Opening
        {
            DisableComponent,
            DeactivateObject,
            DestroyObject,
            StopCarving
        };

        using OpeningCase = std::tuple<NavMeshObstacle::ObstacleShape, Opening>;

        struct PassageOpeningTest : PassageTest, ::testing::WithParamInterface<OpeningCase>
        {
        };

        TEST_P(PassageOpeningTest, PropClosesThePassageAndOpeningItLetsPathsThrough)
        {
            const auto [shape, opening] = GetParam();
            // Shows that the gap is open to begin with; otherwise the Partial below would prove
            // nothing about the prop.
            ASSERT_EQ(Crossing(), NavPathStatus::Complete);
            // A prop 2 wide in the gap of 3 leaves 0.5 on either side, too little for an agent of
            // radius 0.5 that must keep its distance from both prop and wall.
            NavMeshObstacle& prop = Prop(At(0.0f, 0.0f), {2.0f, 2.0f, 2.0f}, 0.0f, shape);
            EXPECT_EQ(Crossing(), NavPathStatus::Partial);
            EXPECT_TRUE(prop.IsCarving());
            EXPECT_EQ(world.CarvedObstacleCount(), 1);

            switch (opening)
            {
            case Opening::DisableComponent: prop.SetEnabled(false); break;
            case Opening::DeactivateObject: prop.Owner().SetActive(false); break;
            // The checks after the switch read only the world, because prop may no longer refer to
            // a live component here.
            case Opening::DestroyObject: Destroy(prop.Owner().Self()); break;
            case Opening::StopCarving:
                // Carve is a plain field that is simply assigned, so this case gives the world a
                // frame to notice it. The other three cases go straight to the query.
                prop.Carve = false;
                world.Step(Frame);
                break;
            }
            EXPECT_EQ(Crossing(), NavPathStatus::Complete);
            EXPECT_EQ(world.CarvedObstacleCount(), 0);
        }

        // GoogleTest needs parameter names that are unique and made of letters, digits or
        // underscores; joining both parts gives names such as BoxStopCarving.
        std::string OpeningName(const ::testing::TestParamInfo<OpeningCase>& info)
        {
            const char* shapes[] = {"Box", "Cylinder"};
            const char* openings[] = {"DisableComponent", "DeactivateObject", "DestroyObject", "StopCarving"};
            return std::string(shapes[static_cast<int>(std::get<0>(info.param))]) + openings[static_cast<int>(std::get<1>(info.param))];
        }

        // Two shapes times four openings make eight tests.
        INSTANTIATE_TEST_SUITE_P(Ways, PassageOpeningTest,
                                 ::testing::Combine(::testing::Values(NavMeshObstacle::ObstacleShape::Box, NavMeshObstacle::ObstacleShape::Cylinder),
                                                    ::testing::Values(Opening::DisableComponent, Opening::DeactivateObject,
                                                                      Opening::DestroyObject, Opening::StopCarving)),
                                 OpeningName);

        TEST_F(PassageTest, ObstacleEnabledAndDisabledBetweenFramesLeavesNoHole)
        {
            ASSERT_EQ(Crossing(), NavPathStatus::Complete);
            NavMeshObstacle& prop = Prop(At(0.0f, 0.0f), {2.0f, 2.0f, 2.0f});
            world.Step(Frame);
            EXPECT_EQ(Crossing(), NavPathStatus::Partial);
            prop.SetEnabled(false);
            world.Step(Frame);
            EXPECT_EQ(Crossing(), NavPathStatus::Complete);
            // On and off again with no step or query in between: the two changes must cancel out,
            // and no pending carve may survive to close the gap.
            prop.SetEnabled(true);
            prop.SetEnabled(false);
            EXPECT_EQ(Crossing(), NavPathStatus::Complete);
        }

        TEST_F(PassageTest, AgentWaitsAtAClosedPassageAndWalksThroughOnceItOpens)
        {
            NavMeshObstacle& prop = Prop(At(0.0f, 0.0f), {2.0f, 2.0f, 2.0f});
            NavMeshAgent& agent = Agent(At(-10.0f, 0.0f));
            ASSERT_TRUE(agent.SetDestination(At(10.0f, 0.0f)));
            Run(6.0f);
            // The wall is 1 thick, so x = -0.5 is its near face; an agent short of that has not
            // entered the gap.
            EXPECT_LT(agent.GetTransform().Position().x, -0.5f) << "the carved prop blocks the only way";
            prop.SetEnabled(false);
            // The destination is not set again, so the agent has to pick up the opened way by
            // itself.
            Run(8.0f);
            EXPECT_LT(glm::distance(agent.GetTransform().Position(), At(10.0f, 0.0f)), 0.1f);
            EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
        }

        TEST_F(PassageTest, ObstaclePlacedInFrontOfAWalkingAgentTurnsItBack)
        {
            NavMeshAgent& agent = Agent(At(-10.0f, 0.0f));
            ASSERT_TRUE(agent.SetDestination(At(10.0f, 0.0f)));
            // One second gets the agent walking while the gap is still ahead of it, so the prop
            // invalidates a path already in use.
            Run(1.0f);
            Prop(At(0.0f, 0.0f), {2.0f, 2.0f, 2.0f});
            Run(8.0f);
            EXPECT_LT(agent.GetTransform().Position().x, -0.5f);
            EXPECT_EQ(agent.PathStatus(), NavPathStatus::Partial) << "the path now ends short of the goal";
        }

        TEST_F(NavWorldTest, TurnedBoxCarvesAlongItsTurnedLength)
        {
            Ground(20.0f, 20.0f);
            // 8 long on its own X, turned 45 degrees about +Y: its X runs along (1, 0, -1).
            Prop(At(0.0f, 0.0f), {8.0f, 2.0f, 1.0f}, 45.0f);
            // At 3 units from the centre, a point along the length is inside the half length of 4,
            // while one across it is well clear of the half width of 0.5 plus the agent radius. A
            // turn the wrong way would swap the four results.
            const glm::vec3 along = glm::normalize(glm::vec3(1.0f, 0.0f, -1.0f)) * 3.0f;
            const glm::vec3 across = glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f)) * 3.0f;
            EXPECT_FALSE(world.SamplePosition(At(0.0f, 0.0f) + along, 0.3f));
            EXPECT_FALSE(world.SamplePosition(At(0.0f, 0.0f) - along, 0.3f));
            EXPECT_TRUE(world.SamplePosition(At(0.0f, 0.0f) + across, 0.3f));
            EXPECT_TRUE(world.SamplePosition(At(0.0f, 0.0f) - across, 0.3f));
        }

        TEST_F(NavWorldTest, MovedObstacleIsCarvedAtItsNewPlace)
        {
            Ground(20.0f, 20.0f);
            NavMeshObstacle& prop = Prop(At(-4.0f, 0.0f), {2.0f, 2.0f, 2.0f});
            EXPECT_FALSE(world.SamplePosition(At(-4.0f, 0.0f), 0.3f));
            prop.GetTransform().LocalPosition = At(4.0f, 0.0f);
            world.Step(Frame);
            // Both places are checked, since the old hole has to be filled as well as the new one
            // cut.
            EXPECT_TRUE(world.SamplePosition(At(-4.0f, 0.0f), 0.3f));
            EXPECT_FALSE(world.SamplePosition(At(4.0f, 0.0f), 0.3f));
        }

        struct ManyObstaclesTest : NavWorldTest
        {
            std::vector<NavMeshObstacle*> props;

            // Tiles of 4 units, so that obstacles touch far more tiles than one tile-cache
            // update rebuilds.
            void SetUp() override
            {
                // Set before the tests add their ground, so that the first build already uses the
                // small tiles.
                NavBuildSettings settings;
                settings.TileSize = 16;
                world.SetSettings(settings);
            }

            // 196 cylinders of radius 0.4, one on every tile corner, so each touches four tiles.
            void AddProps()
            {
                // Fills a 14 x 14 grid row by row, the integer division giving the row: i = 15
                // lands at x = -22, z = -22, and the last prop at 26, 26.
                for (int i = 0; i < 196; ++i)
                    props.push_back(&Prop(At(-26.0f + 4.0f * (i % 14), -26.0f + 4.0f * (i / 14)), {0.8f, 2.0f, 0.8f}, 0.0f,
                                          NavMeshObstacle::ObstacleShape::Cylinder));
            }

            void ExpectCarved(bool carved)
            {
                // A prop counts as wrong when a point is found although it should be carved, or
                // missing although it should be open. The search distance of 0.2 stays below the
                // radius of 0.4, so ground beside the prop cannot answer for it.
                int wrong = 0;
                for (const NavMeshObstacle* prop : props)
                    wrong += world.SamplePosition(prop->GetTransform().Position(), 0.2f).has_value() == carved;
                EXPECT_EQ(wrong, 0);
            }
        };

        TEST_F(ManyObstaclesTest, EveryObstacleIsCarvedWhenAddedBeforeTheBuild)
        {
            Ground(60.0f, 60.0f);
            AddProps();
            ExpectCarved(true);
            EXPECT_EQ(world.CarvedObstacleCount(), 196);
        }

        TEST_F(ManyObstaclesTest, EveryObstacleIsCarvedAndUncarvedOnABuiltMesh)
        {
            Ground(60.0f, 60.0f);
            // Makes sure the mesh exists before the props arrive, unlike the test above, where
            // they are added with no query after the ground.
            ASSERT_TRUE(world.HasMesh());
            AddProps();
            ExpectCarved(true);
            for (NavMeshObstacle* prop : props)
                prop->SetEnabled(false);
            ExpectCarved(false);
        }

        TEST_F(NavWorldTest, ObstaclesBeyondTheCapacityAreReportedAndLeftOut)
        {
            ScopedLogCapture log;
            NavBuildSettings settings;
            settings.MaxObstacles = 4;
            world.SetSettings(settings);
            Ground(20.0f, 20.0f);
            // Six boxes stand 3 apart from x = -7.5 to 7.5, all on the ground, so only the
            // capacity of 4 can keep two of them out.
            for (int i = 0; i < 6; ++i)
                Prop(At(-7.5f + 3.0f * i, 0.0f), {1.0f, 2.0f, 1.0f});
            // Two steps, because a warning repeated each frame would show up as four messages
            // instead of two.
            world.Step(Frame);
            world.Step(Frame);
            EXPECT_EQ(world.CarvedObstacleCount(), 4);
            EXPECT_EQ(log.Messages(LogLevel::Warning).size(), 2u) << "once per obstacle, not once per frame";
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "obstacle on 'prop' is not carved"));
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "NavBuildSettings.MaxObstacles"));
        }
    }
}
