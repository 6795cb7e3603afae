// Lets the pointer hit the graphics of its canvas; disable it to make the canvas
// ignore the pointer while still drawing.
#pragma once

#include "engine/scene/Component.h"

namespace Engine
{
    class GraphicRaycaster : public Component
    {
    public:
        // The registered type name; one address for the whole program (kind checks compare it).
        static constexpr char Name[] = "GraphicRaycaster";
        [[nodiscard]] const char* TypeName() const override { return Name; }
    };
}
