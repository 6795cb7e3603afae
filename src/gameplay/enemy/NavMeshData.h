// The navigation mesh as the game samples it: a copy of the level's triangulation, kept on
// one entity across levels, and random walkable points drawn from it.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/nav/NavMeshTriangulation.h"

namespace Modules::Vardok::Components
{
    struct NavMeshData
    {
        Engine::NavMeshTriangulation Data;

        static constexpr float SnapDistance = 250.0f;
        // Replacement points tried per nesting level before the last one is taken as it is.
        static constexpr int MaxReplacements = 20;
        // Replacement draws nest this deep; the deepest call draws no replacement.
        static constexpr int MaxNesting = 2;

        // A point on the segment between two random mesh corners (never from the last three
        // index entries, never closer than 5 % to either corner), snapped to the current
        // navigation mesh within 250 units. When it cannot be snapped, replacement points
        // are drawn by nested calls, at most 20 per level and two levels deep. When no point
        // snaps at all (no walkable ground within reach), the result is the last replacement,
        // unsnapped: a point between two corners of the copied triangulation.
        // Every draw goes through Engine::Random.
        // @warning Needs at least four index entries (two triangles): otherwise, or when an
        // index lies outside the vertices, an error is logged and the origin returned.
        [[nodiscard]] glm::vec3 GetRandomNavMeshLocation() const;

    private:
        [[nodiscard]] glm::vec3 Location(int depth) const;
        [[nodiscard]] std::optional<glm::vec3> SegmentPoint() const;
    };
}
