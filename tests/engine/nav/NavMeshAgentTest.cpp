// Agents: reaching a destination and halting at the stopping distance, remaining
// distance, disabling, stop and resume, turning speed, warps and hand moves, speed and
// acceleration limits, keeping apart, and following a target set every frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "NavTestWorld.h"
#include "engine/core/Log.h"

namespace Engine::NavTest
{
    namespace
    {
        // For tests that want a 40 by 40 ground from the start. Those that need another ground, or
        // none at first, use NavWorldTest directly and lay their own.
        struct AgentTest : NavWorldTest
        {
            void SetUp() override { Ground(40.0f, 40.0f); }

            [[nodiscard]] static float YawDegrees(const NavMeshAgent& agent)
            {
                const glm::vec3 forward = agent.GetTransform().Forward();
                // With x as the first argument, the angle is measured from +Z towards +X: a
                // forward of (0, 0, 1) gives 0 and one of (1, 0, 0) gives 90.
                return glm::degrees(std::atan2(forward.x, forward.z));
            }
        };

        TEST_F(AgentTest, ReachesTheDestinationAndHaltsAtTheStoppingDistance)
        {
            for (const float stop : {0.0f, 1.5f, 3.0f})
            {
                SCOPED_TRACE(stop);
                // The agents of earlier passes stay in the world, so each distance gets its own
                // lane: z is -5, 2.5 and 10 for stops of 0, 1.5 and 3. In one lane they would push
                // each other off their marks.
                NavMeshAgent& agent = Agent(At(-10.0f, 5.0f * stop - 5.0f));
                agent.StoppingDistance = stop;
                const glm::vec3 goal = At(10.0f, 5.0f * stop - 5.0f);
                ASSERT_TRUE(agent.SetDestination(goal));
                Run(9.0f);
                const float distance = glm::distance(agent.GetTransform().Position(), agent.Destination());
                EXPECT_LE(agent.RemainingDistance(), stop);
                EXPECT_LE(distance, stop + 1e-3f);
                // Together with the check above, a stop of 1.5 must end between 1.35 and 1.501
                // from the goal. For a stop of 0 the lower bound is negative and always holds.
                EXPECT_GE(distance, stop - 0.15f) << "it stops short, not at the goal";
                EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
                EXPECT_TRUE(agent.HasPath());
                Run(1.0f);
                EXPECT_NEAR(glm::distance(agent.GetTransform().Position(), agent.Destination()), distance, 1e-4f) << "and stays there";
                // The agent keeps the goal as snapped to the mesh, which may differ slightly from
                // the point asked for.
                EXPECT_LT(glm::distance(agent.Destination(), goal), 0.01f);
            }
        }

        TEST_F(NavWorldTest, RemainingDistanceFollowsThePathCornersAndShrinks)
        {
            Ground(40.0f, 40.0f);
            Block(At(0.0f, 0.0f), {4.0f, 3.0f, 8.0f});
            NavMeshAgent& agent = Agent(At(-8.0f, 0.0f));
            EXPECT_EQ(agent.RemainingDistance(), 0.0f) << "no destination yet";
            ASSERT_TRUE(agent.SetDestination(At(8.0f, 0.0f)));
            // The expected length comes from a separate query on the world between the same two
            // points, not from the agent under test.
            const float expected = world.CalculatePath(At(-8.0f, 0.0f), At(8.0f, 0.0f)).Length();
            // The straight line is 16 units long, so anything above 17 shows that the path bends
            // round the box.
            EXPECT_GT(expected, 17.0f) << "the box is in the way";
            EXPECT_NEAR(agent.RemainingDistance(), expected, 0.05f) << "known in the frame the destination is set";
            EXPECT_FALSE(agent.PathPending());
            float previous = agent.RemainingDistance();
            for (int frame = 0; frame < 600; ++frame)
            {
                world.Step(Frame);
                const float remaining = agent.RemainingDistance();
                // Each frame is compared with the one before, so the slack could add up to 0.6
                // over 600 frames. The check after the loop makes sure the distance really ran
                // down.
                ASSERT_LE(remaining, previous + 1e-3f) << "frame " << frame;
                previous = remaining;
            }
            EXPECT_LT(previous, 0.01f);
        }

        // The short answer to "arrived within d?" must be the long one's, at every stage of a
        // walk round a box and for bounds around the true remaining distance.
        TEST_F(NavWorldTest, RemainingDistanceAtMostAgreesWithRemainingDistance)
        {
            Ground(40.0f, 40.0f);
            Block(At(0.0f, 0.0f), {4.0f, 3.0f, 8.0f});
            NavMeshAgent& agent = Agent(At(-8.0f, 0.0f));
            EXPECT_TRUE(agent.RemainingDistanceAtMost(0.0f)) << "no destination: 0";
            ASSERT_TRUE(agent.SetDestination(At(8.0f, 1.0f)));
            int checked = 0;
            for (int frame = 0; frame < 420; ++frame)
            {
                world.Step(Frame);
                // Asked of the world and not of the agent, because calling the agent's
                // RemainingDistance here would cache the long answer before the short one is
                // tried.
                const float remaining = world.CalculatePath(agent.GetTransform().Position(), At(8.0f, 1.0f)).Length();
                // The bounds lie on both sides of the true distance, closely and loosely. Near the
                // goal some turn negative: with 0.2 left, the third is -0.4, and the answer must
                // then be no.
                const float bounds[] = {0.0f, 0.3f, remaining - 0.6f, remaining - 0.01f, remaining + 0.01f, remaining + 0.6f, 100.0f};
                // The first question of a frame is answered before the long answer is cached:
                // each bound comes first in some frames.
                for (int k = 0; k < 7; ++k)
                {
                    // The starting bound moves on by one each frame: frame 0 begins with
                    // bounds[0], frame 10 with bounds[3]. Over 420 frames each of the seven comes
                    // first 60 times.
                    const float d = bounds[(frame + k) % 7];
                    // Must stay ahead of the RemainingDistance call on the next line, which would
                    // otherwise have the answer ready.
                    const bool quick = agent.RemainingDistanceAtMost(d);
                    ASSERT_EQ(quick, agent.RemainingDistance() <= d) << "frame " << frame << ", d " << d;
                    ++checked;
                }
            }
            EXPECT_TRUE(agent.RemainingDistanceAtMost(0.01f)) << "arrived";
            // A full run makes 420 * 7 = 2940 comparisons; the bound guards against a loop cut
            // down until it proves little.
            EXPECT_GT(checked, 2000);
        }

        TEST_F(AgentTest, AgentLeftOffTheMeshWaitsWithItsPathPending)
        {
            NavMeshAgent& agent = Agent(At(0.0f, 0.0f));
            ASSERT_TRUE(agent.SetDestination(At(10.0f, 0.0f)));
            ScopedLogCapture log;
            // Takes away the ground under an agent that has a goal. No frame is stepped from here
            // to the end of the test, so the agent's answers must follow the mesh without waiting
            // for one.
            Destroy(scene.Find("ground")->Self());
            EXPECT_FALSE(agent.IsOnNavMesh());
            EXPECT_TRUE(agent.PathPending());
            // Infinity rather than 0, so that a test such as "remaining <= stopping distance"
            // cannot take a waiting agent for one that has arrived.
            EXPECT_EQ(agent.RemainingDistance(), std::numeric_limits<float>::infinity());
            Ground(40.0f, 40.0f);
            EXPECT_TRUE(agent.IsOnNavMesh());
            EXPECT_FALSE(agent.PathPending());
            EXPECT_NEAR(agent.RemainingDistance(), 10.0f, 0.05f) << "the kept destination is searched on the new mesh";
        }

        TEST_F(NavWorldTest, AgentAwayFromAnyMeshIsReportedOnceAndIgnoresDestinations)
        {
            ScopedLogCapture log;
            Ground(10.0f, 10.0f);
            // The ground reaches only 5 units from the centre, which leaves the agent 25 units
            // beyond its edge.
            NavMeshAgent& agent = Agent(At(30.0f, 0.0f), "stray");
            EXPECT_FALSE(agent.IsOnNavMesh());
            EXPECT_FALSE(agent.SetDestination(At(0.0f, 0.0f)));
            EXPECT_FALSE(agent.SetDestination(At(0.0f, 0.0f)));
            // A refused goal is not kept for later: the distance is 0, as for an agent without a
            // destination, and not the infinity of a pending path.
            EXPECT_EQ(agent.RemainingDistance(), 0.0f);
            // Two refused calls, one warning: the second must not repeat it, or a script that sets
            // a goal every frame would flood the log.
            EXPECT_EQ(log.Messages(LogLevel::Warning).size(), 1u);
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "agent on 'stray' is not within"));
        }

        TEST_F(AgentTest, DisabledAgentNoLongerMovesItsObject)
        {
            NavMeshAgent& agent = Agent(At(-10.0f, 0.0f));
            ASSERT_TRUE(agent.SetDestination(At(10.0f, 0.0f)));
            Run(1.0f);
            agent.SetEnabled(false);
            const glm::vec3 left = agent.GetTransform().Position();
            // Shows that the agent was walking when it was disabled; without this, standing still
            // afterwards would prove nothing.
            EXPECT_GT(left.x, -9.0f);
            Run(2.0f);
            EXPECT_EQ(agent.GetTransform().Position(), left);
            EXPECT_FALSE(agent.IsOnNavMesh());
            EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
            EXPECT_EQ(world.PlacedAgentCount(), 0);

            agent.SetEnabled(true);
            EXPECT_TRUE(agent.IsOnNavMesh());
            EXPECT_FALSE(agent.HasPath()) << "re-enabling starts without the old path";
            EXPECT_NEAR(glm::distance(agent.GetTransform().Position(), left), 0.0f, 1e-2f);
        }

        TEST_F(AgentTest, StoppedAgentStandsStillKeepingItsPathAndResumes)
        {
            NavMeshAgent& agent = Agent(At(-10.0f, 0.0f));
            ASSERT_TRUE(agent.SetDestination(At(10.0f, 0.0f)));
            Run(1.0f);
            agent.SetStopped(true);
            // Checked before any step: stopping clears the velocity outright instead of braking
            // over the next frames.
            EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f)) << "at once";
            const glm::vec3 held = agent.GetTransform().Position();
            const float remaining = agent.RemainingDistance();
            Run(1.0f);
            EXPECT_EQ(agent.GetTransform().Position(), held);
            EXPECT_TRUE(agent.HasPath());
            EXPECT_NEAR(agent.RemainingDistance(), remaining, 1e-4f);
            agent.SetStopped(false);
            // No new SetDestination call is made, so arriving shows that the path was kept through
            // the stop.
            Run(8.0f);
            EXPECT_LT(glm::distance(agent.GetTransform().Position(), At(10.0f, 0.0f)), 0.01f);
        }

        TEST_F(AgentTest, TurnsTowardItsMotionAtItsAngularSpeed)
        {
            for (const float speed : {90.0f, 360.0f, 0.0f})
            {
                SCOPED_TRACE(speed);
                // Lanes again, since earlier agents remain: speeds of 90, 360 and 0 give z = -7, 2
                // and -10.
                NavMeshAgent& agent = Agent(At(0.0f, speed / 30.0f - 10.0f));
                agent.AngularSpeed = speed;
                ASSERT_NEAR(YawDegrees(agent), 0.0f, 1e-4f) << "starts facing +Z";
                ASSERT_TRUE(agent.SetDestination(At(15.0f, speed / 30.0f - 10.0f)));  // along +X, a yaw of 90
                float previous = YawDegrees(agent);
                for (int frame = 0; frame < 120; ++frame)
                {
                    world.Step(Frame);
                    const float yaw = YawDegrees(agent);
                    // A plain difference is enough because the turn runs from 0 to 90 and never
                    // comes near the jump between 180 and -180.
                    ASSERT_LE(std::abs(yaw - previous), speed * Frame + 1e-3f) << "frame " << frame;
                    previous = yaw;
                }
                // At an angular speed of 0 the agent still walks along +X but must keep facing +Z.
                EXPECT_NEAR(previous, speed > 0.0f ? 90.0f : 0.0f, 1.0f);
            }
        }

        TEST_F(AgentTest, WarpJumpsOntoTheMeshAndForgetsThePath)
        {
            NavMeshAgent& agent = Agent(At(0.0f, 0.0f));
            ASSERT_TRUE(agent.SetDestination(At(10.0f, 0.0f)));
            // Aimed one unit above the ground, so the warp has to find the mesh below and not just
            // copy the point.
            ASSERT_TRUE(agent.Warp(At(5.0f, 5.0f) + glm::vec3(0.0f, 1.0f, 0.0f)));
            EXPECT_LT(glm::distance(agent.GetTransform().Position(), At(5.0f, 5.0f)), 0.01f) << "put down on the mesh";
            EXPECT_FALSE(agent.HasPath());
            // Far outside the 40 by 40 ground. A failed warp returns false and, as the next line
            // checks, leaves the agent where it was.
            EXPECT_FALSE(agent.Warp(At(100.0f, 0.0f)));
            EXPECT_LT(glm::distance(agent.GetTransform().Position(), At(5.0f, 5.0f)), 0.01f);
            // Time passes here so that a path forgotten only in name would show: the agent would
            // set off towards x = 10 again.
            Run(1.0f);
            EXPECT_LT(glm::distance(agent.GetTransform().Position(), At(5.0f, 5.0f)), 0.01f);
        }

        TEST_F(AgentTest, ObjectMovedByHandTakesItsAgentAlongKeepingTheDestination)
        {
            NavMeshAgent& agent = Agent(At(-10.0f, 0.0f));
            ASSERT_TRUE(agent.SetDestination(At(10.0f, 0.0f)));
            world.Step(Frame);
            agent.GetTransform().SetPosition(At(5.0f, 6.0f));
            // The agent picks up the object's new place in this step. It may also walk a little in
            // the same step, hence the wide tolerance of 0.1 below.
            world.Step(Frame);
            EXPECT_LT(glm::distance(agent.GetTransform().Position(), At(5.0f, 6.0f)), 0.1f);
            EXPECT_TRUE(agent.HasPath());
            Run(5.0f);
            EXPECT_LT(glm::distance(agent.GetTransform().Position(), At(10.0f, 0.0f)), 0.01f);
        }

        TEST_F(AgentTest, MoveSlidesAlongTheSurfaceAndStopsAtItsEdge)
        {
            NavMeshAgent& agent = Agent(At(17.0f, 0.0f));
            agent.Move({1.0f, 0.0f, 0.5f});
            EXPECT_LT(glm::distance(agent.GetTransform().Position(), At(18.0f, 0.5f)), 0.01f);
            // Would end at x = 23, past the ground's edge at 20. The walkable mesh ends a little
            // before the ground does, so the agent stops between 19 and 19.3.
            agent.Move({5.0f, 0.0f, 0.0f});
            const glm::vec3 position = agent.GetTransform().Position();
            EXPECT_GT(position.x, 19.0f);
            EXPECT_LT(position.x, 19.3f) << "the walkable edge stops it";
            EXPECT_NEAR(position.y, GroundY, 0.01f);
        }

        TEST_F(AgentTest, SpeedAndAccelerationBoundTheMotion)
        {
            NavMeshAgent& agent = Agent(At(-15.0f, 0.0f));
            agent.Speed = 4.0f;
            agent.Acceleration = 6.0f;
            ASSERT_TRUE(agent.SetDestination(At(15.0f, 0.0f)));
            float previous = 0.0f, fastest = 0.0f;
            for (int frame = 0; frame < 300; ++frame)
            {
                world.Step(Frame);
                const float speed = glm::length(agent.Velocity());
                ASSERT_LE(speed, 4.0f + 1e-3f);
                // Bounds only the gain in speed from one frame to the next. Slowing down gives a
                // negative difference and passes, so braking is not tested here.
                ASSERT_LE(speed - previous, 6.0f * Frame + 1e-3f) << "frame " << frame;
                previous = speed;
                fastest = std::max(fastest, speed);
            }
            // Makes sure the agent got up to its full speed; one that crawled would meet both
            // limits without testing them.
            EXPECT_GT(fastest, 3.99f);
        }

        TEST_F(AgentTest, AgentsCrossingPathsKeepApartAndBothArrive)
        {
            NavMeshAgent& a = Agent(At(-8.0f, 0.0f), "a");
            NavMeshAgent& b = Agent(At(8.0f, 0.0f), "b");
            ASSERT_TRUE(a.SetDestination(At(8.0f, 0.0f)));
            ASSERT_TRUE(b.SetDestination(At(-8.0f, 0.0f)));
            float closest = std::numeric_limits<float>::max();
            for (int frame = 0; frame < 600; ++frame)
            {
                world.Step(Frame);
                // Keeps the smallest gap over the whole walk. The agents start on one line,
                // heading for each other's place, so without avoidance it would fall to about 0.
                closest = std::min(closest, glm::distance(a.GetTransform().Position(), b.GetTransform().Position()));
            }
            EXPECT_GT(closest, 0.9f) << "the two radii of 0.5 barely touch";
            EXPECT_LT(glm::distance(a.GetTransform().Position(), At(8.0f, 0.0f)), 0.2f);
            EXPECT_LT(glm::distance(b.GetTransform().Position(), At(-8.0f, 0.0f)), 0.2f);
        }

        TEST_F(AgentTest, CrowdGrowsPastItsFirstCapacityKeepingEveryPath)
        {
            std::vector<NavMeshAgent*> agents;
            for (int i = 0; i < 100; ++i)
            {
                // Ten columns 3 units apart, with rows 1.5 apart: agent 37 is in column 7, row 3,
                // at x = 6, z = -10.5.
                agents.push_back(&Agent(At(-15.0f + 3.0f * (i % 10), -15.0f + 1.5f * (i / 10))));
                ASSERT_TRUE(agents.back()->SetDestination(At(-15.0f + 3.0f * (i % 10), 15.0f)));
            }
            EXPECT_EQ(world.PlacedAgentCount(), 100);
            int withPaths = 0;
            // Counted only after all 100 have joined, so that paths given to early agents are
            // checked after the later ones made the crowd grow. No frame is stepped, so none has
            // had time to be searched again.
            for (const NavMeshAgent* agent : agents)
                withPaths += agent->HasPath();
            EXPECT_EQ(withPaths, 100);
        }

        TEST_F(AgentTest, AgentsLeavingByTheDozenLeaveTheOthersWalkingAndCanComeBack)
        {
            std::vector<NavMeshAgent*> agents;
            for (int i = 0; i < 80; ++i)
            {
                agents.push_back(&Agent(At(-15.0f + 3.0f * (i % 10), -15.0f + 1.5f * (i / 10))));
                // Each agent gets a goal of its own, 18 units further in z than its start, so that
                // they don't crowd round one point: agent 37 goes from z = -10.5 to 7.5.
                agents.back()->SetDestination(At(-15.0f + 3.0f * (i % 10), 3.0f + 1.5f * (i / 10)));
            }
            Run(0.2f);
            // Every other one leaves, in the order they joined, within one frame.
            for (std::size_t i = 0; i < agents.size(); i += 2)
                agents[i]->SetEnabled(false);
            // Checked without a step in between: an agent gives up its place as soon as it is
            // disabled.
            EXPECT_EQ(world.PlacedAgentCount(), 40);
            // Index 10 is even, so this is one of those that just left. It returns without its old
            // path and needs the new goal on the next line.
            agents[10]->SetEnabled(true);
            EXPECT_TRUE(agents[10]->SetDestination(At(0.0f, 0.0f)));
            Run(12.0f);
            EXPECT_EQ(world.PlacedAgentCount(), 41);
            // The odd ones never left. Each must still reach its own goal, which fails if a
            // departure disturbs the path or the place of a neighbour.
            for (std::size_t i = 1; i < agents.size(); i += 2)
                EXPECT_LT(glm::distance(agents[i]->GetTransform().Position(), agents[i]->Destination()), 0.3f) << "agent " << i;
            EXPECT_LT(glm::distance(agents[10]->GetTransform().Position(), At(0.0f, 0.0f)), 0.3f);
            const glm::vec3 left = agents[0]->GetTransform().Position();
            Run(0.5f);
            EXPECT_EQ(agents[0]->GetTransform().Position(), left) << "a disabled agent no longer moves its object";
        }

        TEST_F(NavWorldTest, AgentEnabledBeforeTheGroundExistsIsPlacedWhenItAppears)
        {
            NavMeshAgent& agent = Agent(At(0.0f, 0.0f));
            EXPECT_FALSE(agent.IsOnNavMesh());
            Ground(20.0f, 20.0f);
            // The first call after the ground appears, with no step before it: the agent has to be
            // on the mesh by now for its goal to be accepted.
            EXPECT_TRUE(agent.SetDestination(At(5.0f, 0.0f)));
            EXPECT_TRUE(agent.IsOnNavMesh());
        }

        // The chase the enemies run: a destination set to a moving target every frame,
        // then "arrived" asked in the same frame.
        TEST_F(AgentTest, FollowingATargetSetEveryFrameReportsArrivalInThatFrame)
        {
            NavMeshAgent& agent = Agent(At(-12.0f, 0.0f));
            agent.StoppingDistance = 2.0f;
            int arrivedFrames = 0;
            float nearest = std::numeric_limits<float>::max(), farthest = 0.0f;
            for (int frame = 0; frame < 600; ++frame)
            {
                const float t = frame * Frame;
                // A circle of radius 6 turned at 0.1 radians a second, which gives the 0.6 units a
                // second.
                const glm::vec3 target = At(6.0f * std::cos(t * 0.1f), 6.0f * std::sin(t * 0.1f));  // 0.6 units a second
                ASSERT_TRUE(agent.SetDestination(target));
                // The first 300 frames are left for catching up, as the agent starts 18 units from
                // the target; only the steady chase after that is measured.
                if (frame >= 300)
                {
                    // Asked after the goal is set and before the world steps, the order in which a
                    // path still pending would answer infinity and the agent would never count as
                    // arrived.
                    arrivedFrames += agent.RemainingDistance() <= agent.StoppingDistance;
                    const float gap = glm::distance(agent.GetTransform().Position(), target);
                    nearest = std::min(nearest, gap);
                    farthest = std::max(farthest, gap);
                }
                world.Step(Frame);
            }
            EXPECT_GT(arrivedFrames, 100) << "it keeps coming within the stopping distance";
            // With a stopping distance of 2, the gap must stay between 1.8 and 2.1: the agent
            // neither runs up to the target nor falls behind while its goal is replaced each
            // frame.
            EXPECT_GT(nearest, 1.8f);
            EXPECT_LT(farthest, 2.1f);
        }
    }
}
