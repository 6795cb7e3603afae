// Easing curves: exact ends, known midpoints, overshoot of the back curves.
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace
{
    using Engine::Ease;
    using Engine::Evaluate;

    struct EaseCase
    {
        Ease Curve;
        const char* Name;
        float At;
        float Expected;
    };

    // Both InOutQuad halves have a row: at 0.25 the value is 2 * 0.25^2 = 0.125, and at 0.75 it is
    // 1 - 2 * 0.25^2 = 0.875. InBack at 0.5 is 2.70158 * 0.125 - 1.70158 * 0.25 = -0.0876975. A
    // curve is covered by the two loops below only if it has a row here.
    const EaseCase Cases[] = {
        {Ease::Linear, "Linear", 0.3f, 0.3f},
        {Ease::InQuad, "InQuad", 0.5f, 0.25f},
        {Ease::OutQuad, "OutQuad", 0.5f, 0.75f},
        {Ease::InOutQuad, "InOutQuad", 0.25f, 0.125f},
        {Ease::InOutQuad, "InOutQuad", 0.75f, 0.875f},
        {Ease::InCubic, "InCubic", 0.5f, 0.125f},
        {Ease::OutCubic, "OutCubic", 0.5f, 0.875f},
        {Ease::InOutCubic, "InOutCubic", 0.25f, 0.0625f},
        {Ease::InSine, "InSine", 0.5f, 0.29289322f},
        {Ease::OutSine, "OutSine", 0.5f, 0.70710677f},
        {Ease::InOutSine, "InOutSine", 0.5f, 0.5f},
        {Ease::InBack, "InBack", 0.5f, -0.0876975f},
        {Ease::OutBack, "OutBack", 0.5f, 1.0876975f},
        {Ease::InOutBack, "InOutBack", 0.5f, 0.5f},
    };

    TEST(EaseTest, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne)
    {
        for (const EaseCase& c : Cases)
        {
            // The ends are compared exactly, not within a tolerance, and input outside 0 to 1 is
            // clamped to the nearer end.
            EXPECT_EQ(Evaluate(c.Curve, 0.0f), 0.0f) << c.Name;
            EXPECT_EQ(Evaluate(c.Curve, 1.0f), 1.0f) << c.Name;
            EXPECT_EQ(Evaluate(c.Curve, -0.5f), 0.0f) << c.Name;
            EXPECT_EQ(Evaluate(c.Curve, 1.5f), 1.0f) << c.Name;
        }
    }

    TEST(EaseTest, CurvesFollowTheirFormulasInBetween)
    {
        for (const EaseCase& c : Cases)
            EXPECT_NEAR(Evaluate(c.Curve, c.At), c.Expected, 1e-5f) << c.Name << " at " << c.At;
    }

    TEST(EaseTest, BackCurvesLeaveTheUnitRangeOnTheirWay)
    {
        // The cubic term is still small here: 2.70158 * 0.008 - 1.70158 * 0.04 is about -0.046.
        EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
        EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);
        EXPECT_LT(Evaluate(Ease::InOutBack, 0.1f), 0.0f);
        EXPECT_GT(Evaluate(Ease::InOutBack, 0.9f), 1.0f);
    }
}
