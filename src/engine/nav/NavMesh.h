// Navigation-mesh queries on the current world, for game code that does not hold one.
#pragma once

#include <optional>

#include "engine/nav/NavMeshWorld.h"

namespace Engine
{
    class NavMesh
    {
    public:
        NavMesh() = delete;

        // The point of the current mesh nearest `point` within maxDistance (all areas).
        [[nodiscard]] static std::optional<NavMeshHit> SamplePosition(const glm::vec3& point, float maxDistance)
        {
            return NavMeshWorld::Current().SamplePosition(point, maxDistance);
        }
        [[nodiscard]] static NavMeshTriangulation CalculateTriangulation() { return NavMeshWorld::Current().Triangulation(); }
        [[nodiscard]] static NavPath CalculatePath(const glm::vec3& from, const glm::vec3& to)
        {
            return NavMeshWorld::Current().CalculatePath(from, to);
        }
    };
}
