// Mesh building and queries: nearest points within a real distance, holes cut by
// blocking boxes, walkable tops, the triangulation, paths, and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NavTestWorld.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"

namespace Engine::NavTest
{
    namespace
    {
        // A 20 x 20 ground with a 4 x 4 blocking box in its middle. The walkable area ends
        // the agent radius (0.5) and a voxel for the ledge (0.25) inside the ground edge,
        // and the agent radius off the box, to within a voxel.
        struct NavQueryTest : NavWorldTest
        {
            void SetUp() override
            {
                Ground(20.0f, 20.0f);
                // Without the third argument a block only obstructs; the tests that want a
                // walkable top pass true.
                Block(At(0.0f, 0.0f), {4.0f, 3.0f, 4.0f});
            }
        };

        struct SampleCase
        {
            const char* Name;
            glm::vec3 Point;
            float MaxDistance;
            bool Found;
            // Compared only when Found is true, so the cases that expect no hit leave it empty.
            glm::vec3 Expected;
        };

        TEST_F(NavQueryTest, SamplePositionFindsTheNearestPointWithinTheRealDistance)
        {
            // Half the ground less radius and ledge is 10 - 0.5 - 0.25 = 9.25; half the box plus
            // the radius is 2 + 0.5 = 2.5.
            const float edge = 9.25f;
            const float hole = 2.5f;
            // Several cases come in pairs just inside and just outside the reach. The corner pair
            // tells a round search from a square one: 0.6 off on both axes is about 0.85 away, so
            // a reach of 0.7 must fail although each axis alone is within it.
            const SampleCase cases[] = {
                {"on the ground", At(5.0f, 5.0f), 0.1f, true, At(5.0f, 5.0f)},
                {"above the ground", At(5.0f, 5.0f) + glm::vec3(0, 0.8f, 0), 1.0f, true, At(5.0f, 5.0f)},
                {"too far above", At(5.0f, 5.0f) + glm::vec3(0, 1.2f, 0), 1.0f, false, {}},
                {"outside the edge, in reach", At(edge + 0.8f, 3.0f), 1.0f, true, At(edge, 3.0f)},
                {"outside the edge, out of reach", At(edge + 0.8f, 3.0f), 0.7f, false, {}},
                {"diagonal off a corner", At(edge + 0.6f, edge + 0.6f), 1.2f, true, At(edge, edge)},
                {"diagonal off a corner, too far", At(edge + 0.6f, edge + 0.6f), 0.7f, false, {}},
                {"inside the box footprint", At(0.0f, 0.0f), 1.0f, false, {}},
                {"inside the box, wide search", At(0.0f, 1.0f), 3.0f, true, At(0.0f, hole)},
                {"far away, huge search", At(300.0f, 0.0f), 1000.0f, true, At(edge, 0.0f)},
                {"negative distance", At(5.0f, 5.0f), -1.0f, false, {}},
                {"not a number", glm::vec3(std::numeric_limits<float>::quiet_NaN()), 10.0f, false, {}},
            };
            for (const SampleCase& c : cases)
            {
                SCOPED_TRACE(c.Name);
                const std::optional<NavMeshHit> hit = world.SamplePosition(c.Point, c.MaxDistance);
                // An assertion, because it ends the test before a missing hit could be read below.
                ASSERT_EQ(hit.has_value(), c.Found);
                if (!hit)
                    continue;
                // The tolerance of 0.3 allows for one voxel of 0.25 in the outline of the mesh;
                // height has no such slack.
                EXPECT_NEAR(hit->Position.x, c.Expected.x, 0.3f);
                EXPECT_NEAR(hit->Position.z, c.Expected.z, 0.3f);
                EXPECT_NEAR(hit->Position.y, GroundY, 0.01f) << "the mesh lies on the ground, not a voxel above it";
                // Distance has to be the full 3D length to the returned point, height included:
                // the point 0.8 above the ground reports about 0.8.
                EXPECT_NEAR(hit->Distance, glm::distance(hit->Position, c.Point), 1e-4f);
                EXPECT_LE(hit->Distance, c.MaxDistance);
            }
        }

        TEST_F(NavQueryTest, TheSameQueryAgainFollowsCarvingAndOpening)
        {
            // Nearest points are remembered per query; a carved or opened tile must not
            // leave an old answer behind.
            const glm::vec3 point = At(5.0f, 5.0f);
            const std::optional<NavMeshHit> open = world.SamplePosition(point, 3.0f);
            ASSERT_TRUE(open);
            EXPECT_LT(open->Distance, 0.01f);

            NavMeshObstacle& prop = Prop(At(5.0f, 5.0f), {2.0f, 2.0f, 2.0f});
            // Point and distance repeat the first query exactly, since another distance might not
            // meet the remembered answer at all.
            const std::optional<NavMeshHit> carved = world.SamplePosition(point, 3.0f);
            ASSERT_TRUE(carved);
            // The prop's half size of 1 plus the agent radius of 0.5 puts the nearest mesh about
            // 1.5 away, beyond both this bound and the 0.5 search below.
            EXPECT_GT(carved->Distance, 1.0f) << "the nearest point is off the carved footprint";
            EXPECT_FALSE(world.SamplePosition(point, 0.5f)) << "nothing within half a metre of the prop's middle";

            prop.SetEnabled(false);
            const std::optional<NavMeshHit> reopened = world.SamplePosition(point, 3.0f);
            ASSERT_TRUE(reopened);
            // Exact equality, not a tolerance: opening the tile must bring back the same mesh and
            // so the very same point.
            EXPECT_EQ(reopened->Position, open->Position);
            EXPECT_EQ(reopened->Distance, open->Distance);
        }

        TEST_F(NavQueryTest, StaticFacadeQueriesTheCurrentWorld)
        {
            // The facade takes no world, so the matching index count below is what ties its answer
            // to the fixture's world.
            const std::optional<NavMeshHit> hit = NavMesh::SamplePosition(At(5.0f, 5.0f), 0.5f);
            ASSERT_TRUE(hit);
            EXPECT_EQ(NavMesh::CalculateTriangulation().Indices.size(), world.Triangulation().Indices.size());
        }

        TEST_F(NavQueryTest, TriangulationCoversTheWalkableAreaWithWeldedVertices)
        {
            const NavMeshTriangulation mesh = world.Triangulation();
            // At least two triangles, so that an empty mesh cannot pass the loops below without
            // checking anything.
            ASSERT_GE(mesh.Indices.size(), 6u);
            ASSERT_EQ(mesh.Indices.size() % 3, 0u);
            ASSERT_EQ(mesh.Areas.size(), mesh.Indices.size() / 3);
            float area = 0.0f;
            for (std::size_t t = 0; t < mesh.Indices.size(); t += 3)
            {
                // The indices are checked before they are used to read the vertices just below.
                for (int k = 0; k < 3; ++k)
                    ASSERT_LT(mesh.Indices[t + k], static_cast<int>(mesh.Vertices.size()));
                const glm::vec3& a = mesh.Vertices[mesh.Indices[t]];
                const glm::vec3& b = mesh.Vertices[mesh.Indices[t + 1]];
                const glm::vec3& c = mesh.Vertices[mesh.Indices[t + 2]];
                // Half the y part of the cross product is the triangle's area seen from above, and
                // the absolute value makes the winding irrelevant.
                area += 0.5f * std::abs(glm::cross(b - a, c - a).y);
                EXPECT_EQ(mesh.Areas[t / 3], 0);
            }
            for (const glm::vec3& v : mesh.Vertices)
            {
                EXPECT_NEAR(v.y, GroundY, 0.01f);
                EXPECT_LE(std::abs(v.x), 9.3f);
                EXPECT_LE(std::abs(v.z), 9.3f);
                // The limit of 2.2 is the expected hole edge of 2.5 less about a voxel.
                EXPECT_FALSE(std::abs(v.x) < 2.2f && std::abs(v.z) < 2.2f) << "no vertex inside the blocked square";
            }
            // 18.5 x 18.5 walkable ground less the square of about 4.75 kept clear of the box.
            EXPECT_NEAR(area, 18.5f * 18.5f - 4.75f * 4.75f, 6.0f);
            // Without welding, every triangle would bring three vertices of its own and the counts
            // would be equal. A square of two triangles has 6 indices and 4 vertices, so 2 are
            // shared.
            std::size_t shared = mesh.Indices.size() - mesh.Vertices.size();
            EXPECT_GT(shared, 0u) << "neighbouring triangles share their vertices";
        }

        TEST_F(NavQueryTest, PathAroundTheBoxTurnsAtItsCorners)
        {
            const NavPath path = world.CalculatePath(At(-6.0f, 0.0f), At(6.0f, 0.0f));
            ASSERT_EQ(path.Status, NavPathStatus::Complete);
            // Start, end and at least one turn; a straight line through the box would have only
            // two corners.
            ASSERT_GE(path.Corners.size(), 3u);
            // The straight line is 12 long. Going by the corners at 2.5 takes about 4.3 + 5 + 4.3
            // = 13.6, which the two bounds enclose with room for voxel rounding.
            EXPECT_GT(path.Length(), 12.5f);
            EXPECT_LT(path.Length(), 14.5f);
            EXPECT_NEAR(path.Corners.front().x, -6.0f, 0.05f);
            EXPECT_NEAR(path.Corners.back().x, 6.0f, 0.05f);
            // A goal far off the ground has no mesh near it and gives Invalid, unlike a goal on
            // mesh that cannot be reached, which gives Partial.
            EXPECT_EQ(world.CalculatePath(At(-6.0f, 0.0f), At(60.0f, 0.0f)).Status, NavPathStatus::Invalid);
        }

        TEST_F(NavWorldTest, WalkableBoxTopIsWalkableAndItsInsideIsNot)
        {
            Ground(20.0f, 20.0f);
            Block(At(0.0f, 0.0f), {8.0f, 3.0f, 8.0f}, true);
            // Starts 0.1 above the top with a reach of 0.2, so only the top itself can be found.
            const std::optional<NavMeshHit> top = world.SamplePosition(At(0.0f, 0.0f) + glm::vec3(0, 3.1f, 0), 0.2f);
            ASSERT_TRUE(top);
            EXPECT_NEAR(top->Position.y, GroundY + 3.0f, 0.2f);
            // From 0.3 above the ground the top is 2.7 away and the open ground more than 4, so
            // with a reach of 1 only a floor inside the box could answer.
            EXPECT_FALSE(world.SamplePosition(At(0.0f, 0.0f) + glm::vec3(0, 0.3f, 0), 1.0f)) << "a solid box has no floor inside";
            EXPECT_EQ(world.CalculatePath(At(-8.0f, 0.0f), At(0.0f, 0.0f) + glm::vec3(0, 3.0f, 0)).Status, NavPathStatus::Partial)
                << "the top cannot be climbed onto";
        }

        TEST_F(NavWorldTest, SmallIslandsAreDroppedAndLargeOnesKept)
        {
            Ground(20.0f, 20.0f);
            Block(At(-5.0f, 0.0f), {2.0f, 3.0f, 2.0f}, true);  // 1 x 1 after erosion: below the 2 square-unit minimum
            Block(At(5.0f, 0.0f), {4.0f, 3.0f, 4.0f}, true);   // 3 x 3
            // The ground lies 3 below the tops, out of reach of 0.5, so a hit can only come from
            // the island itself: area 1 is dropped here and area 9 is kept below.
            EXPECT_FALSE(world.SamplePosition(At(-5.0f, 0.0f) + glm::vec3(0, 3.1f, 0), 0.5f));
            EXPECT_TRUE(world.SamplePosition(At(5.0f, 0.0f) + glm::vec3(0, 3.1f, 0), 0.5f));
        }

        TEST_F(NavWorldTest, TriangleSoupGivenInCodeBuildsTheMesh)
        {
            NavGeometry geometry;
            const glm::vec3 vertices[] = {At(-10, -10), At(10, -10), At(10, 10), At(-10, 10)};
            // Both triangles are wound so that their normals point up; swapping two indices would
            // turn one face down.
            const int indices[] = {0, 2, 1, 0, 3, 2};
            geometry.AddTriangles(vertices, indices, true);
            world.SetGeometry(geometry);
            EXPECT_TRUE(world.SamplePosition(At(0.0f, 0.0f), 0.1f));
        }

        TEST_F(NavWorldTest, MeshFollowsSurfacesComingAndGoing)
        {
            EXPECT_FALSE(world.HasMesh()) << "nothing authored, nothing built";
            GameObject& ground = Ground(10.0f, 10.0f);
            EXPECT_TRUE(world.SamplePosition(At(0.0f, 0.0f), 0.1f));
            // This ground spans x = 25 to 35 and the first one -5 to 5, so neither can answer a
            // query made on the other.
            GameObject& far = Ground(10.0f, 10.0f, At(30.0f, 0.0f));
            EXPECT_TRUE(world.SamplePosition(At(30.0f, 0.0f), 0.1f));
            far.SetActive(false);
            EXPECT_FALSE(world.SamplePosition(At(30.0f, 0.0f), 0.1f));
            // The far ground is still inactive, so this removes the last active surface and the
            // mesh has to go with it. No step is needed in between.
            Destroy(ground.Self());
            EXPECT_FALSE(world.HasMesh());
        }

        TEST_F(NavWorldTest, BadInputIsLoggedAndTheRestStillBuilds)
        {
            ScopedLogCapture log;
            NavBuildSettings settings;
            settings.CellSize = -1.0f;
            settings.TileSize = 4;
            world.SetSettings(settings);
            NavGeometry geometry;
            const glm::vec3 vertices[] = {At(-10, -10), At(10, -10), At(10, 10), At(-10, 10)};
            // The last triangle names vertex 7 although only 0 to 3 exist. It alone is dropped;
            // the first two still cover the whole square.
            const int indices[] = {0, 2, 1, 0, 3, 2, 0, 7, 1};
            geometry.AddTriangles(vertices, indices, true);
            world.SetGeometry(geometry);
            EXPECT_TRUE(world.SamplePosition(At(0.0f, 0.0f), 0.1f));
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "NavBuildSettings.CellSize"));
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "NavBuildSettings.TileSize"));
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "dropped 1 triangles"));
        }

        TEST_F(NavWorldTest, GeometryWithoutWalkableGroundGivesNoMesh)
        {
            ScopedLogCapture log;
            // The only geometry is a block that is not walkable, so there is something to build
            // from but nowhere to stand, and even a search of 10 units finds nothing.
            Block(At(0.0f, 0.0f), {4.0f, 3.0f, 4.0f});
            EXPECT_FALSE(world.HasMesh());
            EXPECT_FALSE(world.SamplePosition(At(0.0f, 0.0f), 10.0f));
            EXPECT_TRUE(world.Triangulation().Indices.empty());
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "no walkable geometry"));
        }
    }
}
