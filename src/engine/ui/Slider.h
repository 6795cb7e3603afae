// A display slider: a value between a minimum and a maximum shown by stretching a fill
// rectangle across its parent. It takes no pointer drags.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ptr.h"

namespace Engine
{
    class FieldVisitor;
    class RectTransform;

    enum class SliderDirection
    {
        LeftToRight,
        RightToLeft,
        BottomToTop,
        TopToBottom
    };

    class Slider : public Component
    {
    public:
        float MinValue = 0.0f;
        float MaxValue = 1.0f;
        SliderDirection Direction = SliderDirection::LeftToRight;
        // The fill: its anchors along the slider's axis are set to the value's fraction.
        Ptr<RectTransform> FillRect;

        [[nodiscard]] float Value() const { return _value; }
        // Clamped to [MinValue, MaxValue]; updates the fill.
        void SetValue(float value);
        // The value as a fraction of the range (0 when the range is empty).
        [[nodiscard]] float NormalizedValue() const;

        // Re-applies the value to the fill (after changing the range, direction or fill).
        void UpdateVisuals();

        // Authored as MinValue, MaxValue, Direction (0..3 as listed), FillRect, Value.
        void Fields(FieldVisitor& v);
        void Created() override;
        // The registered type name; one address for the whole program (kind checks compare it).
        static constexpr char Name[] = "Slider";
        [[nodiscard]] const char* TypeName() const override { return Name; }

    private:
        float _value = 0.0f;
    };
}
