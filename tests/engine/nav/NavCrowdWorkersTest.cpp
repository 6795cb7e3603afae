// A crowd's frame around the update (hand moves, braking, arrival, searches after rebuilt
// tiles, the write-back to the objects) on one worker and on four: two crowds on one carved
// tiled mesh, the same agents and script, and every agent's object, velocity and remaining
// distance must be equal bit for bit after every frame.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/WorkerPool.h"
#include "engine/nav/NavCarveShape.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavTiledMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace Engine
{
    namespace
    {
        constexpr float Size = 64.0f;
        constexpr int Agents = 160;
        constexpr int Frames = 480;
        constexpr float Frame = 1.0f / 60.0f;

        template <typename T>
        bool Same(const T& a, const T& b)
        {
            return std::memcmp(&a, &b, sizeof(T)) == 0;
        }

        // One crowd with its own objects; agents join it directly, outside any world.
        struct Side
        {
            explicit Side(int threads) : workers(threads) { group.GetTransform().LocalPosition = {1.5f, 0.0f, -2.0f}; }

            Scene scene{"workers"};
            // The agents' objects share a parent without an agent, as the game's do.
            GameObject& group = scene.CreateObject("agents");
            WorkerPool workers;
            NavCrowd crowd;
            std::vector<NavMeshAgent*> agents;

            NavMeshAgent& Add(const glm::vec3& at, int i)
            {
                GameObject& object = group.CreateChild("agent" + std::to_string(i));
                object.SetActive(false);
                object.GetTransform().SetPosition(at);
                NavMeshAgent& agent = object.AddComponent<NavMeshAgent>();
                // Snapping onto the goal, braking to a stop, and every avoidance quality.
                agent.StoppingDistance = i % 3 == 0 ? 0.0f : 0.3f * static_cast<float>(i % 7);
                agent.Speed = 2.5f + 0.25f * static_cast<float>(i % 9);
                agent.Acceleration = 6.0f + static_cast<float>(i % 5);
                agent.AngularSpeed = i % 10 == 0 ? 0.0f : 90.0f + 10.0f * static_cast<float>(i % 6);
                agent.Radius = 0.3f + 0.05f * static_cast<float>(i % 4);
                agent.Avoidance = static_cast<NavAvoidance>(i % 5);
                crowd.Add(agent);
                agents.push_back(&agent);
                return agent;
            }
        };

        struct Case
        {
            const char* Name;
            bool Parented;  // one agent's object below another's, in another block of the split
        };

        struct NavCrowdWorkersTest : ::testing::TestWithParam<Case>
        {
            NavTiledMesh mesh;
            Side one{1};
            Side four{4};
            std::mt19937 random{41};

            void SetUp() override
            {
                NavGeometry geometry;
                geometry.AddPlane({0.0f, 0.0f, 0.0f}, {Size, Size});
                geometry.AddBox({{-14.0f, 1.0f, 0.0f}, {12.0f, 1.0f, 0.5f}});
                geometry.AddBox({{16.0f, 1.0f, 0.0f}, {10.0f, 1.0f, 0.5f}});
                geometry.AddBox({{-8.0f, 1.0f, 15.0f}, {2.0f, 1.0f, 4.0f}});
                ASSERT_TRUE(mesh.Build(geometry, NavBuildSettings{}));
                mesh.Update();
                one.crowd.Attach(&mesh);
                four.crowd.Attach(&mesh);
            }

            float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }

            glm::vec3 Spot(float half = Size * 0.45f) { return {Uniform(-half, half), 0.0f, Uniform(-half, half)}; }

            void ForBoth(const auto& fn)
            {
                fn(one);
                fn(four);
            }

            void Compare(int frame)
            {
                ASSERT_EQ(one.agents.size(), four.agents.size());
                for (std::size_t i = 0; i < one.agents.size(); ++i)
                {
                    NavMeshAgent& a = *one.agents[i];
                    NavMeshAgent& b = *four.agents[i];
                    const Transform& ta = a.GetTransform();
                    const Transform& tb = b.GetTransform();
                    ASSERT_TRUE(Same(ta.LocalPosition, tb.LocalPosition)) << "frame " << frame << ", agent " << i << ": position";
                    ASSERT_TRUE(Same(ta.LocalRotation, tb.LocalRotation)) << "frame " << frame << ", agent " << i << ": rotation";
                    ASSERT_TRUE(Same(one.crowd.Velocity(a), four.crowd.Velocity(b))) << "frame " << frame << ", agent " << i << ": velocity";
                    ASSERT_TRUE(Same(one.crowd.RemainingDistance(a), four.crowd.RemainingDistance(b)))
                        << "frame " << frame << ", agent " << i << ": remaining distance";
                }
            }
        };

        TEST_P(NavCrowdWorkersTest, AgentsMoveTheSameOnOneWorkerAndOnFour)
        {
            for (int i = 0; i < Agents; ++i)
            {
                const glm::vec3 at = Spot();
                ForBoth([&](Side& side) { side.Add(at, i); });
            }
            ASSERT_GT(one.crowd.PlacedCount(), Agents - 8) << "a few spots may lie in walls";
            if (GetParam().Parented)
                ForBoth([](Side& side) { side.agents[7]->GetTransform().SetParent(&side.agents[130]->GetTransform()); });
            int arrived = 0;
            int moved = 0;
            for (int frame = 0; frame < Frames; ++frame)
            {
                // New goals for a few agents, some close by so that they arrive and snap.
                if (frame % 40 == 0)
                    for (int i = 0; i < Agents; i += 1 + frame % 3)
                    {
                        const glm::vec3 here = one.agents[static_cast<std::size_t>(i)]->GetTransform().Position();
                        const glm::vec3 goal = i % 4 == 0 ? here + glm::vec3(Uniform(-2.0f, 2.0f), 0.0f, Uniform(-2.0f, 2.0f)) : Spot();
                        ForBoth([&](Side& side) { side.crowd.SetDestination(*side.agents[static_cast<std::size_t>(i)], goal); });
                    }
                // Objects moved by hand, the agents following them.
                if (frame % 25 == 12)
                {
                    const int i = static_cast<int>(random() % Agents);
                    const glm::vec3 offset(Uniform(-1.5f, 1.5f), 0.0f, Uniform(-1.5f, 1.5f));
                    ForBoth([&](Side& side) { side.agents[static_cast<std::size_t>(i)]->GetTransform().LocalPosition += offset; });
                    ++moved;
                }
                // Tiles rebuilt under walking agents: cut corridors are searched again.
                if (frame == 150 || frame == 300)
                {
                    NavCarveShape shape;
                    shape.Center = glm::vec3(frame == 150 ? 4.0f : -20.0f, 1.0f, frame == 150 ? 8.0f : -10.0f);
                    shape.HalfExtents = {3.0f, 1.0f, 2.0f};
                    mesh.AddObstacle(shape, "workers");
                    ASSERT_TRUE(mesh.Update());
                    ForBoth([](Side& side) { side.crowd.TilesChanged(); });
                }
                ForBoth([](Side& side) { side.crowd.Step(Frame, side.workers); });
                Compare(frame);
                if (HasFatalFailure())
                    return;
                for (const NavMeshAgent* agent : one.agents)
                    arrived += one.crowd.HasPath(*agent) && one.crowd.Velocity(*agent) == glm::vec3(0.0f);
            }
            // The script reached the cases it is for.
            EXPECT_GT(arrived, 0);
            EXPECT_GT(moved, 0);
            // Enough repairs in one frame for the pool to share their searches out.
            EXPECT_GT(one.crowd.RepairedPathCount(), 40);
        }

        INSTANTIATE_TEST_SUITE_P(Layouts, NavCrowdWorkersTest, ::testing::Values(Case{"Flat", false}, Case{"Parented", true}),
                                 [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.Name); });
    }
}
