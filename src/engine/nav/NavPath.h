// A path over the navigation mesh: its status and the corners of the straight path.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace Engine
{
    enum class NavPathStatus
    {
        Complete,  // reaches the asked end
        Partial,   // the end is not reachable; the path ends as close to it as the mesh allows
        Invalid    // an end is not near the mesh
    };

    struct NavPath
    {
        NavPathStatus Status = NavPathStatus::Invalid;
        std::vector<glm::vec3> Corners;  // start, turning points, end

        [[nodiscard]] float Length() const
        {
            float length = 0.0f;
            for (std::size_t i = 1; i < Corners.size(); ++i)
                length += glm::distance(Corners[i - 1], Corners[i]);
            return length;
        }
    };
}
