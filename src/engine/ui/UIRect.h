// An axis-aligned rectangle in a UI space (canvas units or an element's local units).
#pragma once

#include <glm/glm.hpp>

namespace Engine
{
    struct UIRect
    {
        glm::vec2 Min{0.0f};
        glm::vec2 Size{0.0f};

        [[nodiscard]] glm::vec2 Max() const { return Min + Size; }
        [[nodiscard]] glm::vec2 Center() const { return Min + Size * 0.5f; }
        // Edges count as inside.
        [[nodiscard]] bool Contains(glm::vec2 p) const
        {
            const glm::vec2 max = Max();
            return p.x >= Min.x && p.y >= Min.y && p.x <= max.x && p.y <= max.y;
        }

        friend bool operator==(const UIRect&, const UIRect&) = default;
    };
}
