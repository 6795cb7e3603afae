// A text label: the string, its font size, tint and where it sits in its rectangle.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"

namespace Engine
{
    enum class TextAlignment
    {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    class Text : public Graphic
    {
    public:
        std::string Value;
        float FontSize = 36.0f;  // canvas units
        TextAlignment Alignment = TextAlignment::MiddleCenter;
        bool Bold = false;

        // Horizontal and vertical fractions of the rectangle the text block is aligned to
        // (0 left or bottom, 0.5 centre, 1 right or top).
        [[nodiscard]] glm::vec2 AlignmentFractions() const;

        // Authored as Tint, RaycastTarget, Value, FontSize, Alignment (0..8 from UpperLeft,
        // row by row), Bold.
        void Fields(FieldVisitor& v);
        // The registered type name; one address for the whole program (kind checks compare it).
        static constexpr char Name[] = "Text";
        [[nodiscard]] const char* TypeName() const override { return Name; }
    };
}
