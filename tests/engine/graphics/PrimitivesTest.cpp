// Primitive meshes: faceted normals that face outward, closed consistent winding, bounds.
#include <functional>

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "engine/graphics/Primitives.h"

namespace
{
    using Engine::Mesh;

    struct PrimitiveCase
    {
        const char* Name;
        std::function<Mesh()> Build;
        // Expected extents of the bounds; the plane has a height of zero.
        glm::vec3 Size;
        float Volume;      // of the ideal solid; the faceted one is a little smaller
        glm::vec3 Inside;  // a point every face looks away from
        // Chooses the measure in the volume test: enclosed volume for solids, summed triangle area
        // for the open plane.
        bool Closed;
    };

    // Volumes follow from the sizes with a radius of 0.5. The capsule is 2 high, so it is a
    // cylinder of height 1, pi * 0.25, plus two half spheres, pi / 6. The plane's inside point
    // lies one unit below it, so that facing up counts as facing outward.
    const PrimitiveCase Cases[] = {
        {"Box", [] { return Engine::Primitives::Box(); }, {1, 1, 1}, 1.0f, {0, 0, 0}, true},
        {"Sphere", [] { return Engine::Primitives::Sphere(); }, {1, 1, 1}, glm::pi<float>() / 6.0f, {0, 0, 0}, true},
        {"Cylinder", [] { return Engine::Primitives::Cylinder(); }, {1, 2, 1}, glm::pi<float>() * 0.5f, {0, 0, 0}, true},
        {"Cone", [] { return Engine::Primitives::Cone(); }, {1, 1, 1}, glm::pi<float>() / 12.0f, {0, 0, 0}, true},
        {"Capsule", [] { return Engine::Primitives::Capsule(); }, {1, 2, 1},
         glm::pi<float>() * (0.25f + 1.0f / 6.0f), {0, 0, 0}, true},
        {"Plane", [] { return Engine::Primitives::Plane(3); }, {10, 0, 10}, 0.0f, {0, -1, 0}, false},
    };

    // Sum of signed tetrahedra from the origin: positive for a closed mesh wound outward.
    float SignedVolume(const Mesh& mesh)
    {
        // With a unit box split into two triangles per side, each triangle adds area 0.5 times
        // distance 0.5 over 3, or 1/12, and the twelve sum to 1. Reversed winding flips the sign.
        float volume = 0.0f;
        const auto& v = mesh.Vertices();
        const auto& t = mesh.Triangles();
        for (std::size_t i = 0; i < t.size(); i += 3)
            volume += glm::dot(v[t[i]], glm::cross(v[t[i + 1]], v[t[i + 2]])) / 6.0f;
        return volume;
    }

    class PrimitiveTest : public testing::TestWithParam<PrimitiveCase>
    {
    };

    TEST_P(PrimitiveTest, FaceNormalsAreUnitOutwardAndMatchTheWinding)
    {
        const PrimitiveCase& c = GetParam();
        const Mesh mesh = c.Build();
        // Fatal checks, because an empty mesh would pass the loop below untested and a short
        // normal array would be read past its end.
        ASSERT_FALSE(mesh.Triangles().empty());
        ASSERT_EQ(mesh.Normals().size(), mesh.Vertices().size());
        ASSERT_EQ(mesh.Uv().size(), mesh.Vertices().size());
        const auto& v = mesh.Vertices();
        const auto& n = mesh.Normals();
        const auto& t = mesh.Triangles();
        for (std::size_t i = 0; i < t.size(); i += 3)
        {
            // The normal implied by the winding alone, independent of the stored normals it is
            // compared with.
            const glm::vec3 face = glm::normalize(glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]));
            const glm::vec3 centroid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
            EXPECT_GT(glm::dot(face, centroid - c.Inside), 0.0f) << c.Name << " triangle " << i / 3;
            for (int k = 0; k < 3; ++k)
            {
                EXPECT_NEAR(glm::length(n[t[i + k]]), 1.0f, 1e-4f);
                // A dot product of 0.999 allows about 2.6 degrees, so normals smoothed across
                // facets that meet at a wider angle fail.
                EXPECT_GT(glm::dot(n[t[i + k]], face), 0.999f) << c.Name << " triangle " << i / 3;
            }
        }
    }

    TEST_P(PrimitiveTest, BoundsAreCentredWithTheDocumentedSize)
    {
        const PrimitiveCase& c = GetParam();
        const Mesh mesh = c.Build();
        const Engine::Bounds& b = mesh.GetBounds();
        // The size tolerance is 2 percent of the expected extent plus a small constant; for the
        // plane's zero height only the constant remains.
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(b.Center[axis], 0.0f, 1e-5f) << c.Name;
            // Round solids reach their full width only where a facet corner lies on the axis.
            EXPECT_NEAR(b.Size()[axis], c.Size[axis], 0.02f * c.Size[axis] + 1e-5f) << c.Name << " axis " << axis;
        }
    }

    TEST_P(PrimitiveTest, SolidsEncloseAPositiveVolumeCloseToTheIdealOneAndThePlaneCoversItsArea)
    {
        const PrimitiveCase& c = GetParam();
        const Mesh mesh = c.Build();
        if (c.Closed)
        {
            const float volume = SignedVolume(mesh);
            // Flat facets cut inside the curved surface, so up to a fifth of the volume may be
            // lost, while the upper limit leaves room only for rounding. Inward winding gives a
            // negative volume and fails here.
            EXPECT_GT(volume, 0.8f * c.Volume) << c.Name;
            EXPECT_LE(volume, c.Volume + 1e-4f) << c.Name;
            return;
        }
        float area = 0.0f;
        const auto& v = mesh.Vertices();
        const auto& t = mesh.Triangles();
        for (std::size_t i = 0; i < t.size(); i += 3)
            area += 0.5f * glm::length(glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]));
        // The plane should add up to 10 * 10 = 100, so a missing or doubled triangle shows.
        EXPECT_NEAR(area, c.Size.x * c.Size.z, 1e-3f);
    }

    // The last argument turns each case's Name into the test name suffix, so names must be unique
    // and hold only characters GoogleTest accepts.
    INSTANTIATE_TEST_SUITE_P(Primitives, PrimitiveTest, testing::ValuesIn(Cases),
                             [](const testing::TestParamInfo<PrimitiveCase>& info) { return info.param.Name; });

    TEST(SharedPrimitiveTest, NamesAreCaseInsensitiveAndShareOneInstance)
    {
        const auto box = Engine::Primitives::Shared("Box");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box, Engine::Primitives::Shared("cube"));
        EXPECT_EQ(box, Engine::Primitives::Shared("BOX"));
        // Each name the list offers must resolve, while an unknown name yields null, which callers
        // have to expect.
        for (std::string_view name : Engine::Primitives::Names())
            EXPECT_NE(Engine::Primitives::Shared(name), nullptr) << name;
        EXPECT_EQ(Engine::Primitives::Shared("teapot"), nullptr);
    }
}
