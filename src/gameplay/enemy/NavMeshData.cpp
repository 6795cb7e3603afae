// Random points on the walkable area: a segment between two mesh corners, snapped to the mesh.
#include "gameplay/enemy/NavMeshData.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshWorld.h"

namespace Modules::Vardok::Components
{
    // Draws a raw point between two mesh corners, snaps it to the mesh, and on a miss tries again
    // with points from nested calls. The corners come from the copied triangulation while snapping
    // asks the current NavMeshWorld, so both have to describe the same level.
    glm::vec3 NavMeshData::GetRandomNavMeshLocation() const { return Location(0); }

    glm::vec3 NavMeshData::Location(int depth) const
    {
        const std::optional<glm::vec3> first = SegmentPoint();
        if (!first)
            return glm::vec3(0.0f);
        glm::vec3 point = *first;
        for (int replacement = 0; replacement < MaxReplacements; ++replacement)
        {
            if (const auto hit = Engine::NavMeshWorld::Current().SamplePosition(point, SnapDistance))
                return hit->Position;
            // The deepest call gives up after one miss, which bounds the work: if nothing snaps,
            // depth 1 draws 1 + 20 = 21 points and depth 0 draws 1 + 20 * 21 = 421.
            if (depth >= MaxNesting)
                return point;
            point = Location(depth + 1);
        }
        return point;
    }

    std::optional<glm::vec3> NavMeshData::SegmentPoint() const
    {
        // The size is cast to int before subtracting, so an empty list gives -3 and is caught
        // below instead of wrapping to a huge unsigned number. Six entries give n = 3, so indices
        // 0 to 2 are drawn.
        const int n = static_cast<int>(Data.Indices.size()) - 3;
        if (n < 1)
        {
            Engine::Log::Error("NavMeshData: the triangulation has " + std::to_string(Data.Indices.size()) +
                               " index entries; a random location needs a mesh of at least two triangles (origin used)");
            return std::nullopt;
        }
        const int a = Engine::Random::Range(0, n);
        const int b = Engine::Random::Range(0, n);
        const int ia = Data.Indices[static_cast<std::size_t>(a)];
        const int ib = Data.Indices[static_cast<std::size_t>(b)];
        const int vertices = static_cast<int>(Data.Vertices.size());
        if (ia < 0 || ia >= vertices || ib < 0 || ib >= vertices)
        {
            Engine::Log::Error("NavMeshData: index entry " + std::to_string(ia < 0 || ia >= vertices ? a : b) +
                               " names no vertex of the triangulation (origin used)");
            return std::nullopt;
        }
        const glm::vec3 from = Data.Vertices[static_cast<std::size_t>(ia)];
        const glm::vec3 to = Data.Vertices[static_cast<std::size_t>(ib)];
        const float t = std::clamp(Engine::Random::Range(0.05f, 0.95f), 0.0f, 1.0f);
        return from + (to - from) * t;
    }
}
