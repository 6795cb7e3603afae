// A half line from an origin along a unit direction (camera rays, picking).
#pragma once

#include <glm/glm.hpp>

namespace Engine
{
    struct Ray
    {
        glm::vec3 Origin{0.0f};
        glm::vec3 Direction{0.0f, 0.0f, 1.0f};  // unit length

        [[nodiscard]] glm::vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
    };
}
