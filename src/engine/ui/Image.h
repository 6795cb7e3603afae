// A tinted rectangle, optionally showing a named sprite and filled in part.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"

namespace Engine
{
    enum class ImageType
    {
        Simple,  // the whole rectangle
        Filled   // the part FillAmount, FillMethod and FillOrigin describe
    };

    enum class FillMethod
    {
        Horizontal,  // origin 0 grows from the left, 1 from the right
        Vertical,    // origin 0 grows from the bottom, 1 from the top
        Radial360    // a sweep about the centre; origin 0 bottom, 1 right, 2 top, 3 left
    };

    class Image : public Graphic
    {
    public:
        // A name the renderer maps to artwork or a shape ("circle"); "" is a plain rectangle.
        std::string Sprite;
        ImageType Type = ImageType::Simple;
        FillMethod Method = FillMethod::Horizontal;
        int FillOrigin = 0;
        float FillAmount = 1.0f;    // 0..1, clamped where it is read
        bool FillClockwise = true;  // radial only

        // The visible part in local units as a counter-clockwise polygon that a triangle fan
        // from its first point covers: the rectangle's corners for Simple (or a full fill),
        // a sub-rectangle for linear fills, the centre followed by the swept boundary for
        // Radial360. Empty when nothing is visible.
        void VisiblePolygon(std::vector<glm::vec2>& out) const;

        // Authored as Tint, RaycastTarget, Sprite, Type (0 simple, 1 filled), FillMethod
        // (0 horizontal, 1 vertical, 2 radial), FillOrigin, FillAmount, FillClockwise.
        void Fields(FieldVisitor& v);
        // The registered type name; one address for the whole program (kind checks compare it).
        static constexpr char Name[] = "Image";
        [[nodiscard]] const char* TypeName() const override { return Name; }
    };
}
