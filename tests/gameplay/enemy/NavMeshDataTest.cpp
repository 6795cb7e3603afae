// Random walkable points from the copied triangulation, and its refresh on level spawns.
#include "EnemyTestWorld.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "gameplay/enemy/NavMeshData.h"
#include "gameplay/enemy/NavMeshDataUpdater.h"
#include "levels/spawner/LevelSpawnedSignal.h"

namespace EnemyTest
{
    namespace
    {
        using Vardok::Components::NavMeshData;

        // Builds the component by hand, with no nav mesh behind it. Areas gets one zero per whole
        // triangle, so six indices give two areas. The indices are not checked against the
        // vertices, and the test of broken triangulations depends on that.
        NavMeshData Corners(std::vector<glm::vec3> vertices, std::vector<int> indices)
        {
            NavMeshData data;
            data.Data.Vertices = std::move(vertices);
            data.Data.Indices = std::move(indices);
            data.Data.Areas.assign(data.Data.Indices.size() / 3, 0);
            return data;
        }

        TEST_F(EnemyWorld, RandomLocationsNeverUseTheLastTriangleAndKeepAwayFromTheCorners)
        {
            // Only entries 0..2 can be drawn (six entries minus three), and they name the two
            // corners at x 0 and x 10; the last triangle's far corner must never show. Nothing
            // snaps (no mesh at all), so the raw segment points come back.
            const NavMeshData data = Corners({{0, 50, 0}, {10, 50, 0}, {1000, 50, 0}}, {0, 1, 0, 2, 2, 2});
            // The bounds start at the wrong ends on purpose: if each draw landed on a corner, they
            // would stay at 10 and 0 and both expectations after the loop would fail.
            float lowest = 10.0f;
            float highest = 0.0f;
            for (int i = 0; i < 300; ++i)
            {
                const glm::vec3 p = data.GetRandomNavMeshLocation();
                ASSERT_EQ(p.y, 50.0f) << "unsnapped";
                ASSERT_EQ(p.z, 0.0f);
                if (p.x == 0.0f || p.x == 10.0f)
                    continue;  // both ends on the same corner
                // A point between the two different corners lies at a fraction t of a 10-unit
                // segment, so t from 0.05 to 0.95 gives x from 0.5 to 9.5. The extra 1e-4 absorbs
                // float rounding.
                ASSERT_GE(p.x, 0.5f - 1e-4f);
                ASSERT_LE(p.x, 9.5f + 1e-4f);
                lowest = std::min(lowest, p.x);
                highest = std::max(highest, p.x);
            }
            // Random draws cannot be expected to hit 0.5 and 9.5 exactly, so 300 tries are given a
            // margin of 0.3 units at each end.
            EXPECT_LT(lowest, 0.8f) << "t reaches down to 0.05";
            EXPECT_GT(highest, 9.2f) << "and up to 0.95";
        }

        TEST_F(EnemyWorld, APointNearTheMeshIsSnappedOntoIt)
        {
            Ground();
            // The triangle is listed twice because the last three entries are not drawn; the first
            // copy makes its three corners available. They hang at height 3 above ground at 0, so
            // a result near y 0 proves the snap.
            const NavMeshData data = Corners({{-5, 3, -5}, {5, 3, -5}, {0, 3, 5}}, {0, 1, 2, 0, 1, 2});
            for (int i = 0; i < 20; ++i)
            {
                const glm::vec3 p = data.GetRandomNavMeshLocation();
                EXPECT_NEAR(p.y, 0.0f, 0.3f);
                EXPECT_LE(std::abs(p.x), 5.0f);
                EXPECT_LE(std::abs(p.z), 5.0f);
            }
        }

        TEST_F(EnemyWorld, WhenNoWalkableGroundIsInReachTheNestingStopsWithAnUnsnappedPoint)
        {
            Ground();  // 60 x 60 around the origin: more than 250 units from the corners
            const NavMeshData data = Corners({{1000, 0, 0}, {1010, 0, 0}, {1005, 0, 10}}, {0, 1, 2, 0, 1, 2});
            // The fallback is still a point between two corners, so it stays in their box of 1000
            // to 1010 by 0 to 10. A point snapped to the ground would be within 30 units of the
            // origin and fail these checks.
            const glm::vec3 p = data.GetRandomNavMeshLocation();
            EXPECT_GE(p.x, 1000.0f);
            EXPECT_LE(p.x, 1010.0f);
            EXPECT_GE(p.z, 0.0f);
            EXPECT_LE(p.z, 10.0f);
        }

        TEST_F(EnemyWorld, TheSameSeedGivesTheSamePoint)
        {
            Ground();
            const NavMeshData data = Corners({{-20, 0, -20}, {20, 0, -20}, {0, 0, 20}, {20, 0, 20}}, {0, 1, 2, 1, 3, 2});
            Engine::Random::Seed(42);
            const glm::vec3 first = data.GetRandomNavMeshLocation();
            // Seeding again rewinds the shared generator. Without it the second call would carry
            // on from where the first stopped and draw other corners or another t.
            Engine::Random::Seed(42);
            EXPECT_EQ(data.GetRandomNavMeshLocation(), first);
        }

        TEST_F(EnemyWorld, ATriangulationTooSmallOrInconsistentGivesTheOriginAndAnError)
        {
            // Three indices minus the three held back leave nothing to draw. In the second case
            // the drawable entries are the three sevens, while there are just three vertices; the
            // valid triangle after them is never reached.
            const std::vector<NavMeshData> broken = {
                Corners({{1, 1, 1}, {2, 1, 1}, {1, 1, 2}}, {0, 1, 2}),           // one triangle: nothing to draw
                Corners({{1, 1, 1}, {2, 1, 1}, {1, 1, 2}}, {7, 7, 7, 0, 1, 2}),  // indices past the vertices
            };
            for (const NavMeshData& data : broken)
            {
                // The capture is made anew for each case, so an error logged by the first cannot
                // satisfy the check of the second.
                Engine::ScopedLogCapture log;
                EXPECT_EQ(data.GetRandomNavMeshLocation(), glm::vec3(0.0f));
                EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "NavMeshData"));
            }
        }

        TEST_F(EnemyWorld, TheTriangulationIsCopiedOntoOneEntityAtEachSpawnedLevel)
        {
            // The updater is registered ahead of the signal's one-frame removal, so it runs while
            // the signal is still in the world.
            pipe.Add<Vardok::NavMeshDataUpdater>();
            pipe.OneFrame<Modules::LevelSpawner::LevelSpawnedSignal>();
            pipe.Init();
            Ground();
            auto& data = pipe.World.GetFilter<Ecs::Filter<Ecs::Inc<NavMeshData>>>();
            Frame();
            EXPECT_TRUE(data.IsEmpty()) << "only when a level was spawned";
            pipe.World.Get<Modules::LevelSpawner::LevelSpawnedSignal>(pipe.World.NewEntity());
            Frame();
            ASSERT_EQ(data.Count(), 1);
            // The size is kept as a number because the second spawn refreshes the same component,
            // and the old count would then be gone.
            const std::size_t first = data.Get1(0).Data.Indices.size();
            EXPECT_EQ(data.Get1(0).Data.Indices, nav.Triangulation().Indices);
            EXPECT_GE(first, 6u);

            // The island's centre is 100 units out, well past the edge of the 60 x 60 ground at
            // 30, so it adds triangles of its own and the index count has to grow.
            Engine::GameObject& island = scene.CreateObject("island");
            island.GetTransform().LocalPosition = {100, 0, 0};
            island.AddComponent<Engine::NavMeshSurface>().Size = {10, 0, 10};
            pipe.World.Get<Modules::LevelSpawner::LevelSpawnedSignal>(pipe.World.NewEntity());
            Frame();
            ASSERT_EQ(data.Count(), 1) << "the same entity lives on across levels";
            EXPECT_GT(data.Get1(0).Data.Indices.size(), first);
            EXPECT_EQ(data.Get1(0).Data.Vertices, nav.Triangulation().Vertices);
        }
    }
}
