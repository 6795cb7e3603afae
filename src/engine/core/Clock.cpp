// Frame clock stepping and the process-wide current clock.
#include "engine/core/Clock.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
    namespace
    {
        // Accumulated frame deltas rarely land exactly on a step boundary in binary; a step
        // that is due within this fraction counts as due, so six 1/60 s frames give five
        // 0.02 s steps rather than four.
        constexpr double StepTolerance = 1e-6;

        std::shared_ptr<Clock>& CurrentSlot()
        {
            static std::shared_ptr<Clock> clock = std::make_shared<Clock>();
            return clock;
        }
    }

    int Clock::BeginFrame(double realDelta)
    {
        if (!(realDelta > 0.0) || !std::isfinite(realDelta))
            realDelta = 0.0;
        ++_frameCount;
        _unscaledDeltaTime = realDelta;
        _unscaledTime += realDelta;
        _deltaTime = realDelta * _timeScale;
        _time += _deltaTime;

        _accumulator += _deltaTime;
        const double step = _fixedDeltaTime;
        const double owed = std::floor(_accumulator / step + StepTolerance);
        _accumulator = std::max(0.0, _accumulator - owed * step);
        if (_accumulator >= step)
            _accumulator = 0.0; // an enormous delta leaves an inexact remainder: drop it
        _fixedSteps = owed > MaxFixedStepsPerFrame ? MaxFixedStepsPerFrame : static_cast<int>(owed);
        return _fixedSteps;
    }

    void Clock::Reset()
    {
        _time = _deltaTime = _unscaledTime = _unscaledDeltaTime = _accumulator = 0.0;
        _timeScale = 1.0f;
        _frameCount = 0;
        _fixedSteps = 0;
    }

    Clock& Clock::Current() { return *CurrentSlot(); }

    void Clock::SetCurrent(std::shared_ptr<Clock> clock)
    {
        CurrentSlot() = clock ? std::move(clock) : std::make_shared<Clock>();
    }
}
