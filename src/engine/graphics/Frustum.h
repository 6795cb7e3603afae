// The six planes of a camera's view volume, for culling bounds before drawing.
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/graphics/Bounds.h"

namespace Engine
{
    struct Frustum
    {
        // Planes as (normal, distance) with the normal pointing inside: dot(n, p) + d >= 0 inside.
        std::array<glm::vec4, 6> Planes{};

        // From a view-projection matrix whose clip volume is -w..w on every axis.
        [[nodiscard]] static Frustum FromViewProjection(const glm::mat4& viewProjection)
        {
            Frustum f;
            const glm::mat4 m = glm::transpose(viewProjection);
            for (int axis = 0; axis < 3; ++axis)
            {
                f.Planes[2 * axis] = m[3] + m[axis];
                f.Planes[2 * axis + 1] = m[3] - m[axis];
            }
            for (glm::vec4& p : f.Planes)
                p /= glm::length(glm::vec3(p));
            return f;
        }

        // False only when the box lies wholly outside one plane (conservative near corners).
        [[nodiscard]] bool Intersects(const Bounds& box) const
        {
            for (const glm::vec4& p : Planes)
            {
                const glm::vec3 n(p);
                const float reach = glm::dot(glm::abs(n), box.Extents);
                if (glm::dot(n, box.Center) + p.w + reach < 0.0f)
                    return false;
            }
            return true;
        }
    };
}
