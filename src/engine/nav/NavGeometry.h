// Walkable and blocking input to the navigation-mesh build: a triangle soup plus solid
// boxes, in world space.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine
{
    // A solid box. Walkable boxes offer their top face when it is flat enough; the others
    // block their whole footprint (nothing under or on them is walkable).
    struct NavBox
    {
        glm::vec3 Center{0.0f};
        glm::vec3 HalfExtents{0.5f};
        glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool Walkable = false;
    };

    class NavGeometry
    {
    public:
        // Triangles as index triples into `vertices`. Walkable triangles still need a
        // gentle enough slope; the others are solid but never walkable.
        // @warning Indices must lie in `vertices`; triples that do not are dropped (logged).
        void AddTriangles(std::span<const glm::vec3> vertices, std::span<const int> indices, bool walkable);
        // A walkable rectangle of size.x by size.y around `center`, facing the rotated +Y.
        void AddPlane(const glm::vec3& center, const glm::vec2& size, const glm::quat& rotation = glm::quat(1, 0, 0, 0));
        void AddBox(const NavBox& box);
        void Append(const NavGeometry& other);
        void Clear();

        [[nodiscard]] const std::vector<glm::vec3>& Vertices() const { return _vertices; }
        [[nodiscard]] const std::vector<int>& Indices() const { return _indices; }
        // One flag per triangle.
        [[nodiscard]] const std::vector<std::uint8_t>& TriangleWalkable() const { return _walkable; }
        [[nodiscard]] const std::vector<NavBox>& Boxes() const { return _boxes; }

        [[nodiscard]] bool Empty() const { return _indices.empty() && _boxes.empty(); }
        // True when some triangle or box may carry walkable ground.
        [[nodiscard]] bool HasWalkable() const;
        // World bounds of everything; meaningless when Empty().
        void Bounds(glm::vec3& min, glm::vec3& max) const;
        // Height of the largest walkable surface; the voxel grid is aligned to it so that
        // the mesh lies on that surface rather than up to one voxel above it.
        [[nodiscard]] float ReferenceHeight() const;

    private:
        std::vector<glm::vec3> _vertices;
        std::vector<int> _indices;
        std::vector<std::uint8_t> _walkable;
        std::vector<NavBox> _boxes;
    };

    // The eight corners of a box, in world space.
    void NavBoxCorners(const NavBox& box, glm::vec3 (&corners)[8]);
}
