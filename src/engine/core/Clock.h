// Frame time: scaled and real time, frame delta, frame count and the fixed-step accumulator.
#pragma once

#include <memory>

namespace Engine
{
    class Clock
    {
    public:
        static constexpr float DefaultFixedDeltaTime = 0.02f;
        // The headless loop's frame delta unless one is given.
        static constexpr double HeadlessFrameDelta = 1.0 / 60.0;
        // Catch-up bound: a frame runs at most this many fixed steps; the whole steps owed
        // beyond it are dropped (the game slows down instead of spiralling after a stall).
        static constexpr int MaxFixedStepsPerFrame = 8;

        // Starts a frame that took `realDelta` real seconds (negative or non-finite counts as
        // 0): advances
        // the clocks and the frame count and returns the fixed steps this frame runs.
        int BeginFrame(double realDelta);

        // Scaled game time at the start of this frame, seconds.
        [[nodiscard]] float Time() const { return static_cast<float>(_time); }
        [[nodiscard]] double TimeAsDouble() const { return _time; }
        // Scaled duration of this frame.
        [[nodiscard]] float DeltaTime() const { return static_cast<float>(_deltaTime); }
        [[nodiscard]] float UnscaledTime() const { return static_cast<float>(_unscaledTime); }
        [[nodiscard]] double UnscaledTimeAsDouble() const { return _unscaledTime; }
        [[nodiscard]] float UnscaledDeltaTime() const { return static_cast<float>(_unscaledDeltaTime); }
        [[nodiscard]] float FixedDeltaTime() const { return _fixedDeltaTime; }
        // Frames begun so far: 0 before the first, 1 during it.
        [[nodiscard]] long FrameCount() const { return _frameCount; }
        // Fixed steps due in this frame (the last BeginFrame's result).
        [[nodiscard]] int FixedSteps() const { return _fixedSteps; }

        [[nodiscard]] float TimeScale() const { return _timeScale; }
        // @warning A negative scale is taken as 0 (time stands still).
        void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
        // @warning Values <= 0 are ignored.
        void SetFixedDeltaTime(float seconds)
        {
            if (seconds > 0.0f)
                _fixedDeltaTime = seconds;
        }

        // Renderer settings: -1 means the platform's default rate; vsync 0 off, 1 every frame.
        [[nodiscard]] int TargetFrameRate() const { return _targetFrameRate; }
        void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
        [[nodiscard]] int VSyncCount() const { return _vSyncCount; }
        void SetVSyncCount(int count) { _vSyncCount = count; }

        // Back to time 0, frame 0, scale 1 (settings kept).
        void Reset();

        // The clock engine code reads as a global.
        [[nodiscard]] static Clock& Current();
        // @warning A null clock puts back a fresh default one.
        static void SetCurrent(std::shared_ptr<Clock> clock);

    private:
        double _time = 0.0;
        double _deltaTime = 0.0;
        double _unscaledTime = 0.0;
        double _unscaledDeltaTime = 0.0;
        double _accumulator = 0.0;
        float _timeScale = 1.0f;
        float _fixedDeltaTime = DefaultFixedDeltaTime;
        long _frameCount = 0;
        int _fixedSteps = 0;
        int _targetFrameRate = -1;
        int _vSyncCount = 1;
    };
}
