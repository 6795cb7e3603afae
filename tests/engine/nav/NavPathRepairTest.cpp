// Carving and path repair when props change: the mesh does not depend on how changes are
// grouped into frames, only paths crossing a rebuilt tile are searched again, and each of
// them once per frame however many changes the frame makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "NavTestWorld.h"

namespace Engine::NavTest
{
    namespace
    {
        using Triangle = std::array<long long, 9>;

        // The mesh's triangles with corners rounded to a thousandth, sorted, so that meshes
        // built in different orders compare equal.
        std::vector<Triangle> Triangles(NavMeshWorld& world)
        {
            const NavMeshTriangulation mesh = world.Triangulation();
            std::vector<Triangle> out;
            for (std::size_t i = 0; i + 2 < mesh.Indices.size(); i += 3)
            {
                std::array<std::array<long long, 3>, 3> corners{};
                for (int c = 0; c < 3; ++c)
                {
                    const glm::vec3& v = mesh.Vertices[static_cast<std::size_t>(mesh.Indices[i + static_cast<std::size_t>(c)])];
                    corners[static_cast<std::size_t>(c)] = {std::llround(v.x * 1000.0), std::llround(v.y * 1000.0), std::llround(v.z * 1000.0)};
                }
                std::sort(corners.begin(), corners.end());
                Triangle t{};
                for (int c = 0; c < 9; ++c)
                    t[static_cast<std::size_t>(c)] = corners[static_cast<std::size_t>(c / 3)][static_cast<std::size_t>(c % 3)];
                out.push_back(t);
            }
            std::sort(out.begin(), out.end());
            return out;
        }

        struct CarvingOrderTest : NavWorldTest
        {
            std::vector<NavMeshObstacle*> props;

            // 150 turned boxes, several per tile and many across tile borders.
            void AddProps()
            {
                for (int i = 0; i < 150; ++i)
                    props.push_back(&Prop(At(-27.0f + 4.4f * static_cast<float>(i % 13), -21.0f + 3.7f * static_cast<float>(i / 13)),
                                          {1.0f + 0.1f * static_cast<float>(i % 7), 2.0f, 0.8f}, 17.0f * static_cast<float>(i)));
            }
        };

        TEST_F(CarvingOrderTest, MeshIsTheSameWhetherPropsComeAllInOneFrameOrOneAFrame)
        {
            Ground(60.0f, 48.0f);
            AddProps();
            const std::vector<Triangle> atLoad = Triangles(world);
            ASSERT_GT(atLoad.size(), 150u);

            for (NavMeshObstacle* prop : props)
                prop->SetEnabled(false);
            world.Step(Frame);
            const std::vector<Triangle> open = Triangles(world);
            EXPECT_NE(open, atLoad);

            for (NavMeshObstacle* prop : props)
            {
                prop->SetEnabled(true);
                world.Step(Frame);
            }
            EXPECT_EQ(Triangles(world), atLoad) << "carved one per frame";

            // Half of them out and back in, the other half out, all in one frame.
            for (std::size_t i = 0; i < props.size(); ++i)
                props[i]->SetEnabled(false);
            for (std::size_t i = 0; i < props.size(); i += 2)
                props[i]->SetEnabled(true);
            world.Step(Frame);
            for (std::size_t i = 1; i < props.size(); i += 2)
                props[i]->SetEnabled(true);
            world.Step(Frame);
            EXPECT_EQ(Triangles(world), atLoad) << "changes mixed within frames";
            EXPECT_EQ(world.CarvedObstacleCount(), 150);
        }

        // A 64 x 48 ground: tiles of 16 units, four across and three deep. One agent walks
        // the top row of tiles and one the bottom row.
        struct RepairTest : NavWorldTest
        {
            NavMeshAgent* north = nullptr;
            NavMeshAgent* south = nullptr;
            static constexpr float Lane = 16.0f;
            static constexpr float Reach = 28.0f;

            void SetUp() override
            {
                Ground(64.0f, 48.0f);
                north = &Agent(At(-Reach, Lane), "north");
                south = &Agent(At(-Reach, -Lane), "south");
                north->SetDestination(At(Reach, Lane));
                south->SetDestination(At(Reach, -Lane));
                world.Step(Frame);
            }

            // How much farther than the straight line the agent's path is.
            static float Detour(const NavMeshAgent& agent)
            {
                const glm::vec3 at = agent.GetTransform().Position();
                return agent.RemainingDistance() - glm::distance(at, agent.Destination());
            }
        };

        TEST_F(RepairTest, OnlyThePathCrossingTheRebuiltTileIsSearchedAgain)
        {
            const long long before = world.RepairedPathCount();
            ASSERT_LT(Detour(*south), 0.01f);
            Prop(At(8.0f, -Lane), {2.0f, 2.0f, 2.0f});
            world.Step(Frame);
            EXPECT_EQ(world.RepairedPathCount(), before + 1) << "the north path crosses no rebuilt tile and is kept";
            EXPECT_EQ(south->PathStatus(), NavPathStatus::Complete);
            EXPECT_GT(Detour(*south), 0.05f) << "the new path goes round the prop";
            EXPECT_LT(Detour(*north), 0.01f);
            Run(0.5f);
            EXPECT_EQ(world.RepairedPathCount(), before + 1) << "nothing changed since";
        }

        TEST_F(RepairTest, ManyChangesInOneFrameRepairEachCrossingPathOnce)
        {
            NavMeshAgent& other = Agent(At(-Reach, 0.0f), "other");
            world.Step(Frame);
            const long long before = world.RepairedPathCount();
            // Each change is applied by the next query, as when props fall between the
            // decisions of a frame's systems; none is in the tile the south agent stands on.
            for (const float x : {-12.0f, 4.0f, 12.0f, 24.0f})
            {
                Prop(At(x, -Lane), {2.0f, 2.0f, 2.0f});
                other.SetDestination(At(x, 0.0f));
            }
            world.Step(Frame);
            EXPECT_EQ(world.RepairedPathCount(), before + 1);
            EXPECT_EQ(south->PathStatus(), NavPathStatus::Complete);
            EXPECT_GT(Detour(*south), 0.2f) << "round all four props";
        }

        TEST_F(RepairTest, AgentWhoseOwnTileIsRebuiltSearchesItsPathAgain)
        {
            // The south agent stands in the west tile of the bottom row; a prop lands just
            // ahead of it in that same tile, so its corridor is cut down to where it stands.
            Run(0.2f);
            const long long before = world.RepairedPathCount();
            Prop(At(-Reach + 4.0f, -Lane + 3.0f), {2.0f, 2.0f, 2.0f});
            world.Step(Frame);
            EXPECT_EQ(world.RepairedPathCount(), before + 1) << "the south path is searched again, the north one kept";
            ASSERT_TRUE(south->HasPath());
            EXPECT_EQ(south->PathStatus(), NavPathStatus::Complete);
            const float line = glm::distance(south->GetTransform().Position(), south->Destination());
            EXPECT_GT(line, 40.0f);
            EXPECT_GE(south->RemainingDistance(), line - 0.01f) << "the path reaches the destination again";
            EXPECT_LT(Detour(*north), 0.01f);

            const glm::vec3 stuck = south->GetTransform().Position();
            Run(1.0f);
            EXPECT_GT(glm::distance(south->GetTransform().Position(), stuck), 1.0f) << "and the agent keeps walking";
            Run(30.0f);
            EXPECT_LT(glm::distance(south->GetTransform().Position(), south->Destination()), 0.1f) << "to its destination";
        }

        TEST_F(RepairTest, PathAskedForRightAfterAChangeIsAlreadyRepaired)
        {
            Prop(At(8.0f, -Lane), {2.0f, 2.0f, 2.0f});
            EXPECT_GT(Detour(*south), 0.05f) << "repaired before the query answers, not at the next step";
            const long long repaired = world.RepairedPathCount();
            world.Step(Frame);
            EXPECT_EQ(world.RepairedPathCount(), repaired) << "and not again at the step";
        }
    }
}
