// The volume an obstacle carves out of the navigation mesh, in world space.
#pragma once

#include <glm/glm.hpp>

namespace Engine
{
    // The obstacle's own volume; the mesh enlarges it by the agent radius when carving.
    struct NavCarveShape
    {
        bool Cylinder = false;
        glm::vec3 Center{0.0f};  // box centre, or the middle of the cylinder's axis
        glm::vec3 HalfExtents{0.5f};
        float Yaw = 0.0f;  // box turn about +Y, radians
        float Radius = 0.5f;
        float Height = 1.0f;

        friend bool operator==(const NavCarveShape&, const NavCarveShape&) = default;
    };
}
