// The world-space size of a collider's shape, once its object's lossy scale is applied.
#pragma once

#include <glm/glm.hpp>

namespace Engine
{
    struct ColliderShape
    {
        enum class Kind
        {
            Box,
            Sphere,
            Capsule  // along the collider's local Y axis
        };

        Kind Type = Kind::Box;
        glm::vec3 HalfExtents{0.5f};  // Box
        float Radius = 0.5f;          // Sphere and Capsule
        float HalfHeight = 0.0f;      // Capsule: half the straight part between the two caps

        friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
    };
}
