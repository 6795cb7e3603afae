// Clock: scaled and real time per frame, and how many fixed steps each frame runs.
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace Engine
{
    namespace
    {
        TEST(Clock, FrameAdvancesScaledAndRealTime)
        {
            Clock clock;
            EXPECT_EQ(clock.FrameCount(), 0);
            clock.BeginFrame(0.1);
            // Applies from the next frame on. The first frame counts 0.1 and the second 0.2, which
            // makes 0.3 of scaled time against 0.2 of real time.
            clock.SetTimeScale(2.0f);
            clock.BeginFrame(0.1);
            EXPECT_EQ(clock.FrameCount(), 2);
            EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.2f);
            EXPECT_FLOAT_EQ(clock.Time(), 0.3f);
            EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 0.1f);
            EXPECT_FLOAT_EQ(clock.UnscaledTime(), 0.2f);
            EXPECT_FLOAT_EQ(clock.FixedDeltaTime(), 0.02f);

            clock.SetTimeScale(-1.0f);
            clock.BeginFrame(0.1);
            EXPECT_FLOAT_EQ(clock.Time(), 0.3f) << "a negative scale stops time";
            clock.Reset();
            EXPECT_EQ(clock.FrameCount(), 0);
            EXPECT_EQ(clock.Time(), 0.0f);
            // The scale was -1 before the reset, so it is restored along with the times and the
            // frame count.
            EXPECT_EQ(clock.TimeScale(), 1.0f);
        }

        // Deltas and Steps pair up by index: the real seconds passed to a frame and the fixed
        // steps that frame must run.
        struct StepCase
        {
            const char* Name;
            float TimeScale;
            std::vector<double> Deltas;
            std::vector<int> Steps;
        };

        TEST(Clock, FixedStepsFollowAccumulatedScaledTime)
        {
            constexpr double F = Clock::HeadlessFrameDelta;
            constexpr double Infinity = std::numeric_limits<double>::infinity();
            // A fixed step is 0.02 s, and what is left over carries on: 0.05 runs two steps and
            // keeps 0.01, so the next 0.05 runs three. A frame runs at most 8 steps. Whole steps
            // beyond that are dropped but the part step stays: 0.17 runs 8, and its 0.01 completes
            // a step with the next 0.01. In the headless case the fifth step falls due exactly at
            // 6/60 s, where rounding must not lose it.
            const std::vector<StepCase> cases = {
                {"headless 1/60", 1.0f, {F, F, F, F, F, F}, {0, 1, 1, 1, 1, 1}},
                {"exact steps", 1.0f, {0.02, 0.02, 0.02}, {1, 1, 1}},
                {"remainder carries", 1.0f, {0.05, 0.05}, {2, 3}},
                {"stall hits the bound, whole excess dropped", 1.0f, {1.0, 0.01, 0.01}, {8, 0, 1}},
                {"bound keeps the part step", 1.0f, {0.17, 0.01}, {8, 1}},
                {"half speed", 0.5f, {0.04, 0.04}, {1, 1}},
                {"paused", 0.0f, {0.5, 0.5}, {0, 0}},
                {"zero, negative and infinite deltas", 1.0f, {0.0, -1.0, Infinity, 0.02}, {0, 0, 0, 1}},
                {"enormous delta does not linger", 1.0f, {1e30, 0.01, 0.01}, {8, 0, 1}},
            };
            for (const StepCase& c : cases)
            {
                // A new clock for each case, so no remainder carries over from the one before.
                Clock clock;
                clock.SetTimeScale(c.TimeScale);
                std::vector<int> steps;
                for (double delta : c.Deltas)
                {
                    steps.push_back(clock.BeginFrame(delta));
                    // The count BeginFrame returns can also be read later through FixedSteps.
                    EXPECT_EQ(clock.FixedSteps(), steps.back());
                }
                EXPECT_EQ(steps, c.Steps) << c.Name;
            }
        }

        TEST(Clock, LongHeadlessRunKeepsFixedStepsInStepWithTime)
        {
            Clock clock;
            long steps = 0;
            // 36000 frames are ten minutes at 60 a second, and at 50 fixed steps a second they
            // must run exactly 30000. An error too small to show in six frames would add up here.
            for (int i = 0; i < 60 * 600; ++i)
                steps += clock.BeginFrame(Clock::HeadlessFrameDelta);
            EXPECT_EQ(steps, 600 * 50);
            EXPECT_NEAR(clock.TimeAsDouble(), 600.0, 1e-6);
        }

        TEST(Clock, CurrentCanBeReplacedAndReset)
        {
            auto mine = std::make_shared<Clock>();
            Clock::SetCurrent(mine);
            Clock::Current().BeginFrame(0.5);
            // Read through the test's own pointer, which shows that Current works on the very
            // clock that was set and not on a copy.
            EXPECT_FLOAT_EQ(mine->Time(), 0.5f);
            Clock::SetCurrent(nullptr);
            // Passing null brings in another clock: the one set above has already counted a frame.
            EXPECT_EQ(Clock::Current().FrameCount(), 0);
        }
    }
}
