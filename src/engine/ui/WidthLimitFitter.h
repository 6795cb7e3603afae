// Keeps a UI element no wider than a given ratio of its height: on a screen wider than the
// layout was made for (a landscape window showing a portrait layout) the element narrows
// about its pivot, and it spans its anchors again once the screen is narrow enough.
#pragma once

#include "engine/scene/Component.h"

namespace Engine
{
    class FieldVisitor;

    class WidthLimitFitter : public Component
    {
    public:
        // Width over height; 0 or less: no limit.
        float MaxWidthRatio = 0.0f;

        // Sets the element's horizontal size delta (the fitter owns it): 0, the anchors' span,
        // unless that is wider than the limit allows.
        void Fit();

        void Created() override { Fit(); }
        void LateUpdate() override { Fit(); }

        // Authored as MaxWidthRatio.
        void Fields(FieldVisitor& v);
        static constexpr char Name[] = "WidthLimitFitter";
        [[nodiscard]] const char* TypeName() const override { return Name; }
    };
}
