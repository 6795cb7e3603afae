// Mesh data checks, normals and bounds.
#include "engine/graphics/Mesh.h"

#include <atomic>

#include "engine/core/Log.h"

namespace Engine
{
    namespace
    {
        // Holds mesh geometry consistent across its arrays and signals changes through a revision
        // counter. Each setter checks its whole input before storing anything, so rejected data
        // alters neither the arrays nor the revision. Accepted changes end in Touch(), and a
        // renderer can compare id and revision to know when its uploaded copy is stale. Bounds are
        // refreshed when vertices are set, while normals are computed only on request.
        std::uint64_t NextMeshId()
        {
            // Atomic, so meshes created on different threads still get distinct ids. Ids start at
            // 1.
            static std::atomic<std::uint64_t> next{1};
            return next++;
        }

        void Reject(const std::string& mesh, const std::string& what)
        {
            Log::Error("Mesh '" + mesh + "': " + what + "; the change is ignored");
        }
    }

    Mesh::Mesh(std::string name) : _name(std::move(name)), _id(NextMeshId()) {}

    // A copy is a separate mesh: it takes a fresh id and its revision starts at 0, so it cannot be
    // mistaken for the source.
    Mesh::Mesh(const Mesh& other)
        : _name(other._name), _vertices(other._vertices), _triangles(other._triangles), _uv(other._uv),
          _normals(other._normals), _bounds(other._bounds), _id(NextMeshId())
    {
    }

    Mesh& Mesh::operator=(const Mesh& other)
    {
        if (this != &other)
        {
            _name = other._name;
            _vertices = other._vertices;
            _triangles = other._triangles;
            _uv = other._uv;
            _normals = other._normals;
            _bounds = other._bounds;
            // The target keeps its own id and advances its own revision. Copying the source's
            // revision could repeat a number already seen under this id, and the new geometry
            // would go unnoticed.
            Touch();
        }
        return *this;
    }

    bool Mesh::SetVertices(std::vector<glm::vec3> vertices)
    {
        // To shrink a mesh below its highest index, empty the triangles first or call Clear().
        // With index 7 in use, at least 8 vertices are required.
        for (std::uint32_t index : _triangles)
            if (index >= vertices.size())
            {
                Reject(_name, "vertices: " + std::to_string(vertices.size()) +
                                  " vertices are fewer than the triangles address (index " + std::to_string(index) + ")");
                return false;
            }
        // Must be compared before the move replaces the old vertices. With an equal count the uv
        // and normals are kept, so moved vertices may need RecalculateNormals().
        const bool resized = vertices.size() != _vertices.size();
        _vertices = std::move(vertices);
        if (resized)
        {
            // Per-vertex arrays of the old size no longer describe these vertices.
            _uv.clear();
            _normals.clear();
        }
        RecalculateBounds();
        Touch();
        return true;
    }

    bool Mesh::SetTriangles(std::vector<std::uint32_t> triangles)
    {
        // An empty list passes both checks and removes all triangles.
        if (triangles.size() % 3 != 0)
        {
            Reject(_name, "triangles: " + std::to_string(triangles.size()) + " indices is not a multiple of 3");
            return false;
        }
        for (std::uint32_t index : triangles)
            if (index >= _vertices.size())
            {
                Reject(_name, "triangles: index " + std::to_string(index) + " is out of range (" +
                                  std::to_string(_vertices.size()) + " vertices)");
                return false;
            }
        _triangles = std::move(triangles);
        Touch();
        return true;
    }

    bool Mesh::SetUv(std::vector<glm::vec2> uv)
    {
        // Empty input is accepted and drops the coordinates; otherwise there must be exactly one
        // per vertex.
        if (!uv.empty() && uv.size() != _vertices.size())
        {
            Reject(_name, "uv: " + std::to_string(uv.size()) + " coordinates for " + std::to_string(_vertices.size()) +
                              " vertices");
            return false;
        }
        _uv = std::move(uv);
        Touch();
        return true;
    }

    bool Mesh::SetNormals(std::vector<glm::vec3> normals)
    {
        if (!normals.empty() && normals.size() != _vertices.size())
        {
            Reject(_name, "normals: " + std::to_string(normals.size()) + " normals for " +
                              std::to_string(_vertices.size()) + " vertices");
            return false;
        }
        _normals = std::move(normals);
        Touch();
        return true;
    }

    void Mesh::Clear()
    {
        _vertices.clear();
        _triangles.clear();
        _uv.clear();
        _normals.clear();
        _bounds = {};
        Touch();
    }

    // Sums the unnormalized face normals at each corner, then scales each sum to unit length. A
    // right triangle with legs of 2 adds a vector of length 4, one with legs of 1 adds length 1,
    // so it pulls four times as hard.
    void Mesh::RecalculateNormals()
    {
        std::vector<glm::vec3> normals(_vertices.size(), glm::vec3(0.0f));
        for (std::size_t i = 0; i + 2 < _triangles.size(); i += 3)
        {
            const std::uint32_t a = _triangles[i], b = _triangles[i + 1], c = _triangles[i + 2];
            // The cross product's length is twice the face area: larger faces weigh more.
            const glm::vec3 face = glm::cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
            normals[a] += face;
            normals[b] += face;
            normals[c] += face;
        }
        for (glm::vec3& n : normals)
        {
            const float length = glm::length(n);
            // Vertices used by no face, or whose face normals cancel out, have a zero sum; they
            // get straight up instead of a division by zero.
            n = length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
        }
        _normals = std::move(normals);
        Touch();
    }

    void Mesh::RecalculateBounds()
    {
        if (_vertices.empty())
        {
            _bounds = {};
            return;
        }
        // Starting from a real vertex rather than zero keeps the origin out of the box when the
        // mesh lies away from it.
        glm::vec3 min = _vertices.front(), max = _vertices.front();
        for (const glm::vec3& v : _vertices)
        {
            min = glm::min(min, v);
            max = glm::max(max, v);
        }
        _bounds = Bounds::FromMinMax(min, max);
    }
}
