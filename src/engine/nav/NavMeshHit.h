// The result of a nearest-point query on the navigation mesh.
#pragma once

#include <glm/glm.hpp>

namespace Engine
{
    struct NavMeshHit
    {
        glm::vec3 Position{0.0f};  // on the mesh
        float Distance = 0.0f;     // from the queried point
    };
}
