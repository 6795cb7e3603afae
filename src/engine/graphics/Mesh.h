// Triangle mesh data: positions, indices, texture coordinates and normals, with bounds.
// GL-free; the windowed renderer uploads it and re-uploads when Revision() changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/graphics/Bounds.h"

namespace Engine
{
    class Mesh
    {
    public:
        explicit Mesh(std::string name = "");
        Mesh(const Mesh& other);
        Mesh& operator=(const Mesh& other);

        [[nodiscard]] const std::string& Name() const { return _name; }
        void SetName(std::string name) { _name = std::move(name); }

        [[nodiscard]] const std::vector<glm::vec3>& Vertices() const { return _vertices; }
        [[nodiscard]] const std::vector<std::uint32_t>& Triangles() const { return _triangles; }
        [[nodiscard]] const std::vector<glm::vec2>& Uv() const { return _uv; }
        [[nodiscard]] const std::vector<glm::vec3>& Normals() const { return _normals; }

        // Setters check their input against the other arrays; rejected input is logged
        // (naming the mesh) and leaves the mesh unchanged. Bounds follow the vertices;
        // vertices of a different count drop the uv and normals of the old ones.
        // @warning Set vertices before triangles: indices must address existing vertices.
        bool SetVertices(std::vector<glm::vec3> vertices);
        bool SetTriangles(std::vector<std::uint32_t> triangles);
        bool SetUv(std::vector<glm::vec2> uv);
        bool SetNormals(std::vector<glm::vec3> normals);

        // Removes every vertex, index, texture coordinate and normal.
        void Clear();

        // Each vertex normal becomes the area-weighted mean of the normals of the faces
        // using it. A face's normal is cross(b - a, c - a): front faces wind clockwise
        // as seen from the side they face (the engine's view is left-handed).
        void RecalculateNormals();
        void RecalculateBounds();
        [[nodiscard]] const Bounds& GetBounds() const { return _bounds; }

        [[nodiscard]] std::size_t TriangleCount() const { return _triangles.size() / 3; }
        // Unique for the life of the process; never reused by another mesh.
        [[nodiscard]] std::uint64_t Id() const { return _id; }
        // Grows on every change of the geometry.
        [[nodiscard]] std::uint64_t Revision() const { return _revision; }

    private:
        void Touch() { ++_revision; }

        std::string _name;
        std::vector<glm::vec3> _vertices;
        std::vector<std::uint32_t> _triangles;
        std::vector<glm::vec2> _uv;
        std::vector<glm::vec3> _normals;
        Bounds _bounds;
        std::uint64_t _id;
        std::uint64_t _revision = 0;
    };
}
