// Base of the drawable UI elements: a tint and whether the pointer can hit it.
#pragma once

#include "engine/graphics/Color.h"
#include "engine/scene/Component.h"

namespace Engine
{
    class Canvas;
    class FieldVisitor;
    class RectTransform;

    class Graphic : public Component
    {
    public:
        // Tint of the element; its alpha is the element's own opacity.
        Color Tint = Colors::White;
        // False lets the pointer through to whatever is below.
        bool RaycastTarget = true;

        [[nodiscard]] float Alpha() const { return Tint.a; }
        void SetAlpha(float alpha) { Tint.a = alpha; }

        [[nodiscard]] RectTransform* Rect() const;
        // The nearest canvas above: it decides sorting, visibility and pointer hits.
        [[nodiscard]] Canvas* OwnerCanvas() const;

    protected:
        void GraphicFields(FieldVisitor& v);  // Tint, RaycastTarget
    };
}
