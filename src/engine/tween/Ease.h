// Easing curves: map a tween's linear progress in [0, 1] onto the eased progress.
#pragma once

namespace Engine
{
    // Every curve gives exactly 0 at 0 and exactly 1 at 1. The default of value tweens is
    // OutQuad (fast start, gentle stop).
    enum class Ease
    {
        Linear,
        InQuad,
        OutQuad,
        InOutQuad,
        InCubic,
        OutCubic,
        InOutCubic,
        InSine,
        OutSine,
        InOutSine,
        InBack,   // pulls back below 0 before going
        OutBack,  // overshoots above 1 before settling
        InOutBack
    };

    inline constexpr Ease DefaultEase = Ease::OutQuad;

    // t at or below 0 (or NaN) gives 0, at or above 1 gives 1.
    [[nodiscard]] float Evaluate(Ease ease, float t);
}
