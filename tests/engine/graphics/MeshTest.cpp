// Mesh data: input checks, bounds following vertices, recomputed normals.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/graphics/Mesh.h"

namespace
{
    using Engine::LogLevel;
    using Engine::Mesh;

    // A unit quad on the xz plane from two triangles sharing an edge, facing +y.
    Mesh Quad()
    {
        Mesh mesh("Quad");
        // Vertices go in before triangles because SetTriangles refuses indices that the vertices
        // do not cover. The first triangle gives cross((0,0,1), (1,0,1)) = (0,1,0), hence the +y
        // facing.
        mesh.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}});
        mesh.SetTriangles({0, 1, 2, 0, 2, 3});
        return mesh;
    }

    TEST(MeshTest, RecalculateNormalsAveragesSharedFacesWeightedByArea)
    {
        Mesh mesh = Quad();
        mesh.RecalculateNormals();
        ASSERT_EQ(mesh.Normals().size(), 4u);
        for (const glm::vec3& n : mesh.Normals())
            EXPECT_NEAR(glm::distance(n, glm::vec3(0, 1, 0)), 0.0f, 1e-6f);

        // A roof: a large face tilted toward -x and a small one toward +z share vertex 0;
        // the shared normal leans toward the larger face.
        Mesh roof("Roof");
        roof.SetVertices({{0, 0, 0}, {-4, -4, 0}, {0, 0, 4}, {0, -1, 0}, {1, 0, 0}});
        roof.SetTriangles({0, 2, 1, 0, 3, 4});
        roof.RecalculateNormals();
        // The unnormalised cross products show the weights: (16,-16,0), about 22.6 long, against
        // (0,0,1) for the small face. A plain average of unit normals would lie equally close to
        // both and fail the comparison below.
        const glm::vec3 big = glm::normalize(glm::cross(glm::vec3(0, 0, 4), glm::vec3(-4, -4, 0)));
        const glm::vec3 small = glm::normalize(glm::cross(glm::vec3(0, -1, 0), glm::vec3(1, 0, 0)));
        const glm::vec3 shared = roof.Normals()[0];
        EXPECT_NEAR(glm::length(shared), 1.0f, 1e-5f);
        EXPECT_GT(glm::dot(shared, big), glm::dot(shared, small));
        // Vertices 1 and 4 belong to one face each, so their normals are that face's normal
        // without any blending.
        EXPECT_NEAR(glm::distance(roof.Normals()[1], big), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(roof.Normals()[4], small), 0.0f, 1e-5f);
    }

    TEST(MeshTest, BoundsFollowTheVerticesAndClearEmptiesEverything)
    {
        Mesh mesh = Quad();
        EXPECT_EQ(mesh.GetBounds().Min(), glm::vec3(0, 0, 0));
        EXPECT_EQ(mesh.GetBounds().Max(), glm::vec3(1, 0, 1));
        const auto revision = mesh.Revision();
        // Four vertices again, so the indices already set stay valid. The new bounds mix
        // coordinates of several vertices: the minimum corner (-2,0,0) is not itself a vertex.
        mesh.SetVertices({{-2, 1, 0}, {0, 3, 1}, {1, 0, 1}, {1, 0, 0}});
        EXPECT_GT(mesh.Revision(), revision);
        EXPECT_EQ(mesh.GetBounds().Min(), glm::vec3(-2, 0, 0));
        EXPECT_EQ(mesh.GetBounds().Max(), glm::vec3(1, 3, 1));
        mesh.Clear();
        EXPECT_TRUE(mesh.Vertices().empty());
        EXPECT_TRUE(mesh.Triangles().empty());
        // An emptied mesh must report a zero size, not the old box.
        EXPECT_EQ(mesh.GetBounds().Size(), glm::vec3(0.0f));
    }

    TEST(MeshTest, InconsistentInputIsLoggedAndLeavesTheMeshUnchanged)
    {
        struct BadInput
        {
            const char* What;
            std::function<bool(Mesh&)> Apply;
            // The word expected right after the mesh name in the logged error.
            const char* Field;
        };
        // Quad has four vertices and uses indices 0 to 3, so 4 is the first index out of range,
        // two vertices would strand indices 2 and 3, and a single uv or normal does not match the
        // count.
        const BadInput cases[] = {
            {"index past the vertices", [](Mesh& m) { return m.SetTriangles({0, 1, 4}); }, "triangles"},
            {"incomplete triangle", [](Mesh& m) { return m.SetTriangles({0, 1}); }, "triangles"},
            {"fewer vertices than addressed", [](Mesh& m) { return m.SetVertices({{0, 0, 0}, {1, 0, 0}}); }, "vertices"},
            {"uv count", [](Mesh& m) { return m.SetUv({{0, 0}}); }, "uv"},
            {"normal count", [](Mesh& m) { return m.SetNormals({{0, 1, 0}}); }, "normals"},
        };
        for (const BadInput& c : cases)
        {
            // A new mesh and a new log capture for each case keep an error from an earlier case
            // from satisfying a later check.
            Mesh mesh = Quad();
            Engine::ScopedLogCapture log;
            EXPECT_FALSE(c.Apply(mesh)) << c.What;
            EXPECT_TRUE(log.Contains(LogLevel::Error, "Mesh 'Quad': " + std::string(c.Field))) << c.What;
            EXPECT_EQ(mesh.Vertices().size(), 4u) << c.What;
            EXPECT_EQ(mesh.Triangles().size(), 6u) << c.What;
        }
    }

    TEST(MeshTest, ACopyIsAnotherMesh)
    {
        const Mesh mesh = Quad();
        const Mesh copy = mesh;
        // The id stands for the object, not its content, so equal data does not give equal ids.
        EXPECT_NE(copy.Id(), mesh.Id());
        EXPECT_EQ(copy.Vertices(), mesh.Vertices());
        EXPECT_EQ(copy.Triangles(), mesh.Triangles());
    }
}
