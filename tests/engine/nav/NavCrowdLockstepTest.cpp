// Our crowd update against Detour's own: two crowds on one carved tiled mesh, the same
// agents, targets, retargets, velocity requests, removals, additions and tile rebuilds; one
// crowd is stepped by dtCrowd::update and the other by NavCrowdUpdate, and every field of
// every agent must be equal bit for bit after every frame, with 1 and with 4 workers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include "engine/core/WorkerPool.h"
#include "engine/nav/NavCrowdCommon.h"
#include "engine/nav/NavCrowdUpdate.h"
#include "engine/nav/NavTiledMesh.h"

namespace Engine
{
    namespace
    {
        constexpr float Size = 64.0f;
        // The script adds 60 + 4 + 50 + 6 + 1 = 121 agents in all, so neither crowd runs out of
        // slots even without counting the removals.
        constexpr int Capacity = 160;
        constexpr float Frame = 1.0f / 60.0f;

        struct CrowdDeleter
        {
            // Detour allocates the crowd with its own allocator in dtAllocCrowd, so a plain delete
            // would not match.
            void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
        };
        using CrowdPtr = std::unique_ptr<dtCrowd, CrowdDeleter>;

        // Compares bytes, not values: 0.0 and -0.0 differ, and two NaNs with the same bits are
        // equal. For array members T is the whole array, so all three components of npos are
        // covered.
        template <typename T>
        bool Same(const T& a, const T& b)
        {
            return std::memcmp(&a, &b, sizeof(T)) == 0;
        }

        // The first field that differs, or empty.
        std::string Difference(const dtCrowdAgent& a, const dtCrowdAgent& b)
        {
            if (a.active != b.active)
                return "active";
            // A free slot may still hold values of an agent that has left, so nothing past this
            // point counts for inactive slots.
            if (!a.active)
                return {};
            if (a.state != b.state)
                return "state";
            if (a.partial != b.partial)
                return "partial";
            if (!Same(a.npos, b.npos))
                return "npos";
            if (!Same(a.vel, b.vel))
                return "vel";
            if (!Same(a.dvel, b.dvel))
                return "dvel";
            if (!Same(a.nvel, b.nvel))
                return "nvel";
            if (!Same(a.disp, b.disp))
                return "disp";
            if (!Same(a.desiredSpeed, b.desiredSpeed))
                return "desiredSpeed";
            if (!Same(a.topologyOptTime, b.topologyOptTime))
                return "topologyOptTime";
            // The count is compared first, so the loop covers the filled corners of both agents
            // and ignores stale entries beyond them. Neighbours, corridor and boundary segments
            // follow the same order.
            if (a.ncorners != b.ncorners)
                return "ncorners";
            for (int i = 0; i < a.ncorners; ++i)
                if (std::memcmp(&a.cornerVerts[i * 3], &b.cornerVerts[i * 3], sizeof(float) * 3) != 0 || a.cornerFlags[i] != b.cornerFlags[i] ||
                    a.cornerPolys[i] != b.cornerPolys[i])
                    return "corner " + std::to_string(i);
            if (a.nneis != b.nneis)
                return "nneis";
            for (int i = 0; i < a.nneis; ++i)
                if (a.neis[i].idx != b.neis[i].idx || !Same(a.neis[i].dist, b.neis[i].dist))
                    return "neighbour " + std::to_string(i);
            if (a.corridor.getPathCount() != b.corridor.getPathCount())
                return "corridor path count";
            if (std::memcmp(a.corridor.getPath(), b.corridor.getPath(), sizeof(dtPolyRef) * static_cast<std::size_t>(a.corridor.getPathCount())) != 0)
                return "corridor path";
            if (std::memcmp(a.corridor.getPos(), b.corridor.getPos(), sizeof(float) * 3) != 0)
                return "corridor position";
            if (std::memcmp(a.corridor.getTarget(), b.corridor.getTarget(), sizeof(float) * 3) != 0)
                return "corridor target";
            if (std::memcmp(a.boundary.getCenter(), b.boundary.getCenter(), sizeof(float) * 3) != 0)
                return "boundary centre";
            if (a.boundary.getSegmentCount() != b.boundary.getSegmentCount())
                return "boundary segment count";
            // A segment is six floats, its two end points.
            for (int i = 0; i < a.boundary.getSegmentCount(); ++i)
                if (std::memcmp(a.boundary.getSegment(i), b.boundary.getSegment(i), sizeof(float) * 6) != 0)
                    return "boundary segment " + std::to_string(i);
            if (a.targetState != b.targetState)
                return "targetState";
            if (a.targetRef != b.targetRef)
                return "targetRef";
            if (!Same(a.targetPos, b.targetPos))
                return "targetPos";
            // A handle from each crowd's own path queue, so equality also requires both crowds to
            // have queued their path requests in step.
            if (a.targetPathqRef != b.targetPathqRef)
                return "targetPathqRef";
            if (a.targetReplan != b.targetReplan)
                return "targetReplan";
            if (!Same(a.targetReplanTime, b.targetReplanTime))
                return "targetReplanTime";
            return {};
        }

        // What the run went through, so that a pass means every phase was exercised.
        struct Coverage
        {
            // These counters add up agents over frames, not distinct events: one agent waiting
            // three frames for a path adds 3 to QueuedPaths.
            int Neighbours = 0;
            int Overlaps = 0;
            int QueuedPaths = 0;
            int Replans = 0;
            int Invalid = 0;
            int Partial = 0;
            int VelocityTargets = 0;
            long long Samples = 0;
        };

        // The parameter is the worker count. The mesh is declared before the crowds, and ours
        // before update, so that destruction in reverse order removes the users before what they
        // refer to.
        struct NavCrowdLockstepTest : ::testing::TestWithParam<int>
        {
            NavTiledMesh mesh;
            CrowdPtr library{dtAllocCrowd()};
            CrowdPtr ours{dtAllocCrowd()};
            // Blocks of one agent, so that every loop is split over the workers.
            NavCrowdUpdate update{1};
            WorkerPool workers{GetParam()};
            // The fixed seed repeats the same script for each worker count. Script, positions and
            // parameters all draw from this one generator, so an added or reordered draw changes
            // everything after it.
            std::mt19937 random{23};
            std::vector<dtObstacleRef> obstacles;
            Coverage seen;

            void SetUp() override
            {
                NavGeometry geometry;
                geometry.AddPlane({0.0f, 0.0f, 0.0f}, {Size, Size});
                // A wall with two gaps across the middle, and a few blocks.
                geometry.AddBox({{-20.0f, 1.0f, 0.0f}, {10.0f, 1.0f, 0.5f}});
                // Taking the second vector as half extents, the three walls span x from -30 to
                // -10, -4 to 12 and 24 to 30, which leaves the gaps at -10 to -4 and 12 to 24.
                geometry.AddBox({{4.0f, 1.0f, 0.0f}, {8.0f, 1.0f, 0.5f}});
                geometry.AddBox({{27.0f, 1.0f, 0.0f}, {3.0f, 1.0f, 0.5f}});
                geometry.AddBox({{-12.0f, 1.0f, 16.0f}, {2.0f, 1.0f, 4.0f}});
                geometry.AddBox({{14.0f, 1.0f, -15.0f}, {3.0f, 1.0f, 2.0f}, glm::angleAxis(0.6f, glm::vec3(0.0f, 1.0f, 0.0f))});
                // A walled yard no path enters.
                geometry.AddBox({{22.0f, 1.0f, -17.0f}, {5.0f, 1.0f, 0.5f}});
                // The script later sends agents to (22, 0, -22), the middle of this yard, to get
                // paths that stop short of their goal.
                geometry.AddBox({{22.0f, 1.0f, -27.0f}, {5.0f, 1.0f, 0.5f}});
                geometry.AddBox({{17.0f, 1.0f, -22.0f}, {0.5f, 1.0f, 5.0f}});
                geometry.AddBox({{27.0f, 1.0f, -22.0f}, {0.5f, 1.0f, 5.0f}});
                ASSERT_TRUE(mesh.Build(geometry, NavBuildSettings{}));
                for (const glm::vec3& at : {glm::vec3(-5.0f, 0.0f, 10.0f), glm::vec3(20.0f, 0.0f, 12.0f), glm::vec3(-22.0f, 0.0f, -14.0f)})
                    obstacles.push_back(Carve(at, {1.5f, 1.0f, 1.0f}, 0.4f));
                // The first obstacles are applied before the crowds exist, so both start on the
                // carved tiles.
                mesh.Update();
                for (dtCrowd* crowd : {library.get(), ours.get()})
                {
                    // Both crowds use the same Detour mesh with equal limits and filter, so one
                    // tile rebuild reaches them in the same frame.
                    ASSERT_TRUE(crowd->init(Capacity, NavCrowdCommon::MaxAgentRadius, mesh.Detour()));
                    NavCrowdCommon::Configure(*crowd, mesh.Filter());
                }
                // Comes after the loop because it takes the initialised crowd. From here on, ours
                // is advanced through update and not through dtCrowd::update.
                ASSERT_TRUE(update.Init(*ours, *mesh.Detour()));
            }

            dtObstacleRef Carve(const glm::vec3& at, const glm::vec3& half, float yaw)
            {
                NavCarveShape shape;
                // The given point is on the ground; raising the centre by the half height stands
                // the box on it. With y = 0 and a half height of 1 it reaches from 0 to 2.
                shape.Center = at + glm::vec3(0.0f, half.y, 0.0f);
                shape.HalfExtents = half;
                shape.Yaw = yaw;
                return mesh.AddObstacle(shape, "lockstep");
            }

            float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }

            // The braces matter: a braced list is evaluated left to right, so x is drawn before z,
            // whereas the order of ordinary call arguments is unspecified. The default range is
            // 30.72 to either side of the origin.
            glm::vec3 Spot(float half = Size * 0.48f) { return {Uniform(-half, half), 0.0f, Uniform(-half, half)}; }

            // A mix of the settings the game uses and the crowd's other steering options.
            dtCrowdAgentParams Params(int i)
            {
                // Value initialisation zeroes what is not set below, such as the separation weight
                // of agents without that flag.
                dtCrowdAgentParams p{};
                p.radius = Uniform(0.25f, 0.6f);
                p.height = 2.0f;
                p.maxAcceleration = Uniform(6.0f, 14.0f);
                p.maxSpeed = Uniform(2.5f, 5.0f);
                p.collisionQueryRange = p.radius * 12.0f;
                p.pathOptimizationRange = p.radius * 30.0f;
                p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
                // Spreads the agents evenly over the four avoidance settings, 0 to 3.
                p.obstacleAvoidanceType = static_cast<unsigned char>(i % 4);
                // The divisors 7, 5, 11 and 13 share no factors, so the options also meet in
                // combination: agent 31 has 31 % 7 = 3 and 31 % 5 = 1, and thus separation without
                // anticipated turns.
                if (i % 7 == 3)
                    p.updateFlags &= static_cast<unsigned char>(~DT_CROWD_ANTICIPATE_TURNS);
                if (i % 5 == 1)
                {
                    p.updateFlags |= DT_CROWD_SEPARATION;
                    p.separationWeight = 2.0f;
                }
                if (i % 11 == 4)
                    p.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
                if (i % 13 == 6)
                    p.updateFlags &= static_cast<unsigned char>(~(DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO));
                return p;
            }

            void Add(const glm::vec3& at, int i)
            {
                // Drawn once and given to both crowds; a second call to Params would advance the
                // generator and give the two agents different settings.
                const dtCrowdAgentParams p = Params(i);
                const int a = library->addAgent(&at.x, &p);
                const int b = ours->addAgent(&at.x, &p);
                // The script addresses both crowds by one slot number, so the slots handed out
                // must agree.
                ASSERT_EQ(a, b);
            }

            void Target(int slot, const glm::vec3& at)
            {
                // The goal is looked up once, so both crowds get the same polygon and point. With
                // no mesh near enough, neither crowd is asked and the agent keeps its former
                // target.
                const std::optional<NavPoint> goal = mesh.Nearest(at, 10.0f);
                if (!goal)
                    return;
                // Only agreement is required: a request refused by both crowds passes.
                EXPECT_EQ(library->requestMoveTarget(slot, goal->Ref, &goal->Position.x), ours->requestMoveTarget(slot, goal->Ref, &goal->Position.x));
            }

            // Asking the library crowd alone is enough, because agents are added and removed in
            // both and Step compares the active flags. The ascending slot order also fixes the
            // order of random draws made in fn.
            void ForActive(const auto& fn)
            {
                for (int slot = 0; slot < Capacity; ++slot)
                    if (library->getAgent(slot)->active)
                        fn(slot);
            }

            void Step(int frame)
            {
                library->update(Frame, nullptr);
                update.Update(Frame, workers);
                // Equal sample counts show that obstacle avoidance did the same amount of work,
                // which equal results alone would not reveal.
                EXPECT_EQ(library->getVelocitySampleCount(), update.VelocitySampleCount()) << "frame " << frame;
                seen.Samples += update.VelocitySampleCount();
                // Goes over all slots, free ones too, so that an agent active in only one crowd is
                // found.
                for (int slot = 0; slot < Capacity; ++slot)
                {
                    const dtCrowdAgent& a = *library->getAgent(slot);
                    const dtCrowdAgent& b = *ours->getAgent(slot);
                    const std::string field = Difference(a, b);
                    // Fatal, because one differing bit spreads into later frames; the first frame,
                    // agent and field are the useful ones.
                    ASSERT_TRUE(field.empty()) << "frame " << frame << ", agent " << slot << ": " << field;
                    if (!a.active)
                        continue;
                    seen.Neighbours += a.nneis;
                    for (int j = 0; j < a.nneis; ++j)
                        seen.Overlaps += a.neis[j].dist < dtSqr(2.0f * a.params.radius);
                    seen.QueuedPaths += a.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
                    seen.Replans += a.targetReplan;
                    seen.Invalid += a.state == DT_CROWDAGENT_STATE_INVALID;
                    seen.Partial += a.partial;
                    seen.VelocityTargets += a.targetState == DT_CROWDAGENT_TARGET_VELOCITY;
                }
            }
        };

        TEST_P(NavCrowdLockstepTest, AgentsMatchTheLibraryUpdateBitForBitEveryFrame)
        {
            // Numbers the agents for Params and is not a slot: it keeps counting after removals,
            // while slots are reused.
            int next = 0;
            // Half in a packed square, some on the very same spot, the rest spread out.
            for (int i = 0; i < 60; ++i)
                Add(Spot(5.0f) + glm::vec3(-14.0f, 0.0f, -14.0f), next++);
            // Four agents on one point have zero distance between them, which leaves no direction
            // to push them apart.
            for (int i = 0; i < 4; ++i)
                Add({6.0f, 0.0f, 20.0f}, next++);
            for (int i = 0; i < 50; ++i)
                Add(Spot(), next++);
            // Every third slot heads for one common point, which brings crowding at the goal; the
            // others draw a spot of their own.
            ForActive([&](int slot) { Target(slot, slot % 3 == 0 ? glm::vec3(20.0f, 0.0f, 22.0f) : Spot()); });

            for (int frame = 0; frame < 420; ++frame)
            {
                // Slots 1, 5, 9 and so on get a new goal while still busy with the first.
                if (frame == 50)
                    ForActive([&](int slot) { if (slot % 4 == 1) Target(slot, Spot()); });
                if (frame == 90)
                {
                    // Removes slots 5, 11, 17, 23, 29 and 35. Detour hands out the first free
                    // slot, so the six newcomers take these over and any state left from the
                    // former agents would show.
                    for (int slot = 5; slot < 40; slot += 6)
                    {
                        library->removeAgent(slot);
                        ours->removeAgent(slot);
                    }
                    for (int i = 0; i < 6; ++i)
                        Add(Spot(), next++);
                    // Finds the newcomers by their missing target, along with agents whose earlier
                    // goal lookup found nothing.
                    ForActive([&](int slot) { if (library->getAgent(slot)->targetState == DT_CROWDAGENT_TARGET_NONE) Target(slot, Spot()); });
                }
                if (frame == 130)
                    ForActive(
                        [&](int slot)
                        {
                            if (slot % 9 == 2)
                            {
                                // Drawn once before both calls so that the two crowds get the same
                                // velocity.
                                const float velocity[3] = {Uniform(-3.0f, 3.0f), 0.0f, Uniform(-3.0f, 3.0f)};
                                library->requestMoveVelocity(slot, velocity);
                                ours->requestMoveVelocity(slot, velocity);
                            }
                            if (slot % 9 == 5)
                            {
                                library->resetMoveTarget(slot);
                                ours->resetMoveTarget(slot);
                            }
                        });
                // One standing in the middle of the square carved next, farther from any
                // ground than the crowd searches: it is left invalid.
                if (frame == 160)
                    Add({-20.0f, 0.0f, 20.0f}, next++);
                if (frame == 170)
                {
                    // Tiles rebuilt under walking agents and across their paths; one obstacle goes.
                    obstacles.push_back(Carve({-20.0f, 0.0f, 20.0f}, {6.5f, 1.0f, 6.5f}, 0.0f));
                    obstacles.push_back(Carve({-14.0f, 0.0f, -8.0f}, {4.0f, 1.0f, 1.0f}, 0.2f));
                    obstacles.push_back(Carve({18.0f, 0.0f, 20.0f}, {1.0f, 1.0f, 3.0f}, 0.0f));
                    // The handle stays in the vector after removal, so later indices do not shift:
                    // 0 to 2 come from SetUp and 3 to 5 from this frame.
                    mesh.RemoveObstacle(obstacles.front());
                    ASSERT_TRUE(mesh.Update());
                }
                // Odd slots share one goal, multiples of 10 are sent into the closed yard and the
                // remaining even slots get a random spot. Slot 7 goes to (-10, 0, -20), slot 20 to
                // the yard and slot 12 anywhere.
                if (frame == 240)
                    ForActive([&](int slot) { Target(slot, slot % 2 ? glm::vec3(-10.0f, 0.0f, -20.0f) : slot % 5 ? Spot() : glm::vec3(22.0f, 0.0f, -22.0f)); });
                if (frame == 320)
                {
                    // Index 4 is the block carved at (-14, 0, -8) in frame 170, so this opens
                    // ground that agents had to walk around.
                    mesh.RemoveObstacle(obstacles[4]);
                    ASSERT_TRUE(mesh.Update());
                    ForActive([&](int slot) { if (slot % 3 == 0) Target(slot, Spot()); });
                }
                // A fatal check inside Step returns only from Step; this wrapper also ends the
                // test. The script for a frame runs before its step, so changes are compared in
                // the same frame.
                ASSERT_NO_FATAL_FAILURE(Step(frame));
            }
            RecordProperty("coverage", std::to_string(seen.Neighbours) + " neighbours, " + std::to_string(seen.Overlaps) + " overlaps, " +
                                           std::to_string(seen.QueuedPaths) + " queued, " + std::to_string(seen.Replans) + " replans, " +
                                           std::to_string(seen.Invalid) + " invalid, " + std::to_string(seen.Partial) + " partial, " +
                                           std::to_string(seen.VelocityTargets) + " velocity, " + std::to_string(seen.Samples) + " samples");
            // A zero would mean the run never reached that situation, and the matching fields
            // would say nothing about it.
            EXPECT_GT(seen.Neighbours, 0);
            EXPECT_GT(seen.Overlaps, 0);
            EXPECT_GT(seen.QueuedPaths, 0);
            EXPECT_GT(seen.Replans, 0);
            EXPECT_GT(seen.Invalid, 0);
            EXPECT_GT(seen.Partial, 0);
            EXPECT_GT(seen.VelocityTargets, 0);
            EXPECT_GT(seen.Samples, 0);
        }

        INSTANTIATE_TEST_SUITE_P(Workers, NavCrowdLockstepTest, ::testing::Values(1, 4));
    }
}
