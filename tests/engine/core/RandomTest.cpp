// Random: a fixed, library-independent sequence per seed and draws within their ranges.
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace Engine
{
    namespace
    {
        TEST(Random, SeedGivesTheSameSequenceOnEveryPlatform)
        {
            // PCG32 outputs worked out independently of this code.
            Random::Seed(42);
            EXPECT_EQ(Random::NextUInt(), 0xc2f57bd6u);
            EXPECT_EQ(Random::NextUInt(), 0x6b07c4a9u);
            EXPECT_EQ(Random::NextUInt(), 0x72b7b29bu);
            Random::Seed(42);
            std::vector<int> draws;
            for (int i = 0; i < 6; ++i)
                draws.push_back(Random::Range(0, 100));
            // The same outputs scaled to the range by multiplying: 0xc2f57bd6 is about 0.7616 of
            // 2^32, and times 100 that gives 76. Taking the remainder would give 26, so this line
            // also fixes how Range reduces a draw.
            EXPECT_EQ(draws, (std::vector<int>{76, 41, 44, 26, 95, 40}));
            Random::Seed(7);
            // The divisor is 2^24 - 1, the largest 24-bit number, so a draw with all those bits
            // set gives exactly 1.
            EXPECT_EQ(Random::Value(), 4974472.0f / 16777215.0f);
            // Reports the seed as it was given, even after a draw has moved the sequence on.
            EXPECT_EQ(Random::CurrentSeed(), 7u);
        }

        TEST(Random, ReseedingReproducesMixedDraws)
        {
            // Mixes the three kinds of draw, so a kind that kept state across Seed would make the
            // second run differ. A double holds every int and float exactly.
            const auto run = [] {
                Random::Seed(123456789);
                std::vector<double> out;
                for (int i = 0; i < 500; ++i)
                {
                    out.push_back(Random::Range(-3, 9));
                    out.push_back(Random::Range(-1.5f, 2.5f));
                    out.push_back(Random::Value());
                }
                return out;
            };
            EXPECT_EQ(run(), run());
        }

        // ExpectEveryValue is set only for ranges of at most ten values, where 2000 draws are
        // plenty to meet each one.
        struct IntRangeCase
        {
            int Min;
            int Max;
            bool ExpectEveryValue;
        };

        TEST(Random, IntRangeExcludesMaxAndReturnsMinWhenEmpty)
        {
            // Equal and reversed bounds must return Min. The last two ranges are wider than an int
            // can count: from -1 to INT_MAX there are 2^31 values.
            const std::vector<IntRangeCase> cases = {
                {0, 10, true}, {-5, 5, true}, {3, 4, true}, {5, 5, false}, {7, 2, false},
                {INT_MIN, INT_MAX, false}, {-1, INT_MAX, false},
            };
            Random::Seed(1);
            for (const IntRangeCase& c : cases)
            {
                std::set<int> seen;
                for (int i = 0; i < 2000; ++i)
                {
                    const int v = Random::Range(c.Min, c.Max);
                    if (c.Max <= c.Min)
                        ASSERT_EQ(v, c.Min) << c.Min << ".." << c.Max;
                    else
                        ASSERT_TRUE(v >= c.Min && v < c.Max) << v << " outside " << c.Min << ".." << c.Max;
                    seen.insert(v);
                }
                // The flag also keeps the subtraction below away from the widest ranges, where it
                // would overflow int.
                if (c.ExpectEveryValue)
                {
                    EXPECT_EQ(static_cast<int>(seen.size()), c.Max - c.Min) << c.Min << ".." << c.Max;
                }
            }
        }

        TEST(Random, FloatDrawsStayWithinInclusiveBounds)
        {
            // Includes reversed bounds, a single point and ranges around zero. Unlike the int
            // version, both ends may be returned.
            const std::vector<std::pair<float, float>> cases = {{2.0f, 5.0f}, {5.0f, 2.0f}, {-1e-7f, 1e-7f},
                                                                {1.0f, 1.0f}, {-1e6f, 1e6f}};
            Random::Seed(2);
            for (const auto& [a, b] : cases)
                for (int i = 0; i < 2000; ++i)
                {
                    const float v = Random::Range(a, b);
                    ASSERT_TRUE(v >= std::min(a, b) && v <= std::max(a, b)) << v << " outside " << a << ".." << b;
                }
            double sum = 0;
            for (int i = 0; i < 10000; ++i)
            {
                const float v = Random::Value();
                ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v;
                sum += v;
            }
            // The mean of 10,000 even draws strays by about 0.003, so a tolerance of 0.02 leaves
            // ample room and still catches a skewed generator.
            EXPECT_NEAR(sum / 10000, 0.5, 0.02);
        }
    }
}
