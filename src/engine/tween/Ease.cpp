// The easing formulas (Penner's set, back curves with the usual overshoot of 1.70158).
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace Engine
{
    namespace
    {
        // Turns linear progress into eased progress with one closed formula per curve, after two
        // guards have settled the ends. The Out curves are the In curves mirrored through u = 1 -
        // t, and the InOut curves join two half-size pieces at t = 0.5.
        constexpr float BackC1 = 1.70158f;
        constexpr float BackC2 = BackC1 * 1.525f;
        constexpr float BackC3 = BackC1 + 1.0f;
        constexpr float HalfPi = std::numbers::pi_v<float> / 2.0f;
    }

    float Evaluate(Ease ease, float t)
    {
        // The ends are exact by definition, whatever rounding the formulas would give there.
        if (!(t > 0.0f))
            return 0.0f;
        if (t >= 1.0f)
            return 1.0f;
        const float u = 1.0f - t;
        switch (ease)
        {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - u * u;
        case Ease::InOutQuad:
            // Both halves give 0.5 at the middle, so the curve has no jump there.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - u * u * u;
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
        case Ease::InSine:
            return 1.0f - std::cos(t * HalfPi);
        case Ease::OutSine:
            return std::sin(t * HalfPi);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(t * 2.0f * HalfPi));
        case Ease::InBack:
            // At t = 0.5 this gives about -0.088, and OutBack gives the mirrored 1.088, so callers
            // must accept values outside [0, 1].
            return BackC3 * t * t * t - BackC1 * t * t;
        case Ease::OutBack:
            return 1.0f + BackC3 * (-u * u * u) + BackC1 * u * u;
        case Ease::InOutBack:
        {
            if (t < 0.5f)
            {
                const float s = 2.0f * t;
                return 0.5f * (s * s * ((BackC2 + 1.0f) * s - BackC2));
            }
            // s runs from -1 to 0 over the second half; at -1 the result is 0.5, meeting the first
            // half.
            const float s = 2.0f * t - 2.0f;
            return 0.5f * (s * s * ((BackC2 + 1.0f) * s + BackC2) + 2.0f);
        }
        }
        // A value that matches no enumerator is treated as linear.
        return t;
    }
}
