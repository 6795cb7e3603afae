// One live particle, in world space, as the renderer reads it.
#pragma once

#include <glm/glm.hpp>

#include "engine/graphics/Color.h"

namespace Engine
{
    struct Particle
    {
        glm::vec3 Position{0.0f};
        glm::vec3 Velocity{0.0f};
        float Size = 0.0f;       // diameter, world units
        float StartSize = 0.0f;  // its size at emission
        Color Tint = Colors::White;
        float Age = 0.0f;       // seconds since emission
        float Lifetime = 1.0f;  // seconds it lives
    };
}
