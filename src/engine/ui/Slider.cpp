// Keeping a slider's fill in step with its value.
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

namespace Engine
{
    void Slider::SetValue(float value)
    {
        // The limits may be authored in reverse, and std::clamp needs its bounds in order. NaN
        // would pass through the clamp, so it becomes the lower limit.
        const float low = std::min(MinValue, MaxValue);
        const float high = std::max(MinValue, MaxValue);
        _value = std::isnan(value) ? low : std::clamp(value, low, high);
        UpdateVisuals();
    }

    float Slider::NormalizedValue() const
    {
        const float range = MaxValue - MinValue;
        // Reversed limits still work: from 10 to 0 with value 2.5 this is -7.5 / -10 = 0.75. The
        // check on the range avoids dividing by zero.
        return std::abs(range) < 1e-12f ? 0.0f : std::clamp((_value - MinValue) / range, 0.0f, 1.0f);
    }

    void Slider::UpdateVisuals()
    {
        RectTransform* fill = FillRect.Get();
        if (!fill)
            return;
        const float n = NormalizedValue();
        // Only the anchors along the slider's axis change. RightToLeft at 0.25 spans 0.75 to 1.
        switch (Direction)
        {
        case SliderDirection::LeftToRight:
            fill->AnchorMin.x = 0.0f;
            fill->AnchorMax.x = n;
            break;
        case SliderDirection::RightToLeft:
            fill->AnchorMin.x = 1.0f - n;
            fill->AnchorMax.x = 1.0f;
            break;
        case SliderDirection::BottomToTop:
            fill->AnchorMin.y = 0.0f;
            fill->AnchorMax.y = n;
            break;
        case SliderDirection::TopToBottom:
            fill->AnchorMin.y = 1.0f - n;
            fill->AnchorMax.y = 1.0f;
            break;
        }
    }

    // Fields() stores the value unclamped, so it is brought into range here and the fill is set.
    void Slider::Created() { SetValue(_value); }

    void Slider::Fields(FieldVisitor& v)
    {
        v.Field("MinValue", MinValue);
        v.Field("MaxValue", MaxValue);
        v.Field("Direction", Direction);
        v.Field("FillRect", FillRect);
        v.Field("Value", _value);
    }
}
