// The navigation mesh as plain triangles: welded vertices, index triples, one area per
// triangle (0 is walkable ground, the only area the mesh builds).
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace Engine
{
    struct NavMeshTriangulation
    {
        std::vector<glm::vec3> Vertices;
        std::vector<int> Indices;
        std::vector<int> Areas;
    };
}
