// Axis-aligned bounding box (centre and half extents), as meshes and renderers report it.
#pragma once

#include <glm/glm.hpp>

namespace Engine
{
    struct Bounds
    {
        glm::vec3 Center{0.0f};
        glm::vec3 Extents{0.0f};  // half the size

        [[nodiscard]] static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max)
        {
            return {(min + max) * 0.5f, (max - min) * 0.5f};
        }

        [[nodiscard]] glm::vec3 Min() const { return Center - Extents; }
        [[nodiscard]] glm::vec3 Max() const { return Center + Extents; }
        [[nodiscard]] glm::vec3 Size() const { return Extents * 2.0f; }

        // The axis-aligned box around this box after the given transform.
        [[nodiscard]] Bounds Transformed(const glm::mat4& m) const
        {
            const glm::vec3 center = glm::vec3(m * glm::vec4(Center, 1.0f));
            const glm::mat3 a = glm::mat3(m);
            glm::vec3 extents{0.0f};
            for (int axis = 0; axis < 3; ++axis)
                extents += glm::abs(a[axis]) * Extents[axis];
            return {center, extents};
        }
    };
}
