// RGBA colour in linear 0..1 floats, shared by materials, lights and UI graphics.
#pragma once

#include <glm/glm.hpp>

namespace Engine
{
    using Color = glm::vec4;

    namespace Colors
    {
        inline constexpr Color White{1.0f, 1.0f, 1.0f, 1.0f};
        inline constexpr Color Black{0.0f, 0.0f, 0.0f, 1.0f};
        inline constexpr Color Grey{0.5f, 0.5f, 0.5f, 1.0f};
        inline constexpr Color Clear{0.0f, 0.0f, 0.0f, 0.0f};
        inline constexpr Color Red{1.0f, 0.0f, 0.0f, 1.0f};
        inline constexpr Color Green{0.0f, 1.0f, 0.0f, 1.0f};
        inline constexpr Color Blue{0.0f, 0.0f, 1.0f, 1.0f};
    }
}
