// How tweens, routines and delayed calls compare accumulated frame time with a boundary.
#pragma once

namespace Engine
{
    // Elapsed time is summed in double from float frame deltas; a boundary (an end, a delay,
    // a callback time) counts as reached when the sum is within this many seconds below it,
    // so that sums such as 3 × 0.1f, which land a few nanoseconds short, still cross it.
    inline constexpr double StepTimeTolerance = 1e-5;

    [[nodiscard]] constexpr bool Reached(double elapsed, double boundary)
    {
        return elapsed >= boundary - StepTimeTolerance;
    }

    // A duration from outside (config data, code): NaN, infinite and negative values become 0.
    [[nodiscard]] double SanitizeDuration(float seconds, const char* what);
}
