// Level lookups by points and by level, the level text, and the prop price list.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "gameplay/progression/DestructionPoints.h"

#include "../CombatFixture.h"

namespace CombatTest
{
    using Modules::Vardok::Progression::Data::DestructionPoints;

    // One lookup by points with the row it should find. Scale is needed besides Level because two
    // rows share level 2 and differ only there and in their threshold.
    struct ByPointsCase
    {
        const char* Name;
        float Points;
        int Level;
        float Scale;
    };

    namespace
    {
        // Unsorted on purpose, with two rows of level 2 (the later one wins once reached) and a
        // row whose level text is no integer.
        std::shared_ptr<ProgressionConfig> Unsorted()
        {
            // The "x4" row has a scale of 9, far from the others, so choosing it by mistake would
            // show at once.
            return Table({Row("1", 10.0f, 1.2f), Row("0", 0.0f, 1.0f), Row("3", 90.0f, 1.8f), Row("2", 40.0f, 1.4f),
                          Row("2", 50.0f, 1.5f), Row("x4", 60.0f, 9.0f)});
        }
    }

    // Among the rows whose threshold is reached, the highest level wins, not the last row or the
    // highest threshold. At 45 the first level 2 row (40) applies, at 50 the second replaces it,
    // and at 70 the "x4" row (60) is reached but loses to level 2.
    TEST(ProgressionConfigTest, ByPointsTakesTheHighestLevelReached)
    {
        const ByPointsCase cases[] = {
            {"zero", 0.0f, 0, 1.0f},
            {"just below a threshold", 9.99f, 0, 1.0f},
            {"exactly at a threshold", 10.0f, 1, 1.2f},
            {"first of two equal levels", 45.0f, 2, 1.4f},
            {"later of two equal levels", 50.0f, 2, 1.5f},
            {"past the unparsable row", 70.0f, 2, 1.5f},
            {"top", 1000.0f, 3, 1.8f},
        };
        const auto table = Unsorted();
        for (const ByPointsCase& c : cases)
        {
            const ProgressionRow& row = table->GetProgressionByPoints(c.Points);
            EXPECT_EQ(row.Level(), c.Level) << c.Name;
            EXPECT_FLOAT_EQ(row.Scale, c.Scale) << c.Name;
        }
    }

    TEST(ProgressionConfigTest, ByPointsBelowEveryThresholdOrNotANumberGivesTheFirstRow)
    {
        const auto table = Table({Row("5", 100.0f, 2.0f), Row("6", 200.0f, 3.0f)});
        EXPECT_EQ(table->GetProgressionByPoints(50.0f).Level(), 5);
        // Every comparison with NaN is false, so no threshold counts as reached and the first row
        // is returned.
        EXPECT_EQ(table->GetProgressionByPoints(std::numeric_limits<float>::quiet_NaN()).Level(), 5);

        // The same holds the other way round: a NaN threshold is out of reach for any number of
        // points, even 1e9.
        const auto nanRow = Table({Row("0", 0.0f), Row("1", std::numeric_limits<float>::quiet_NaN())});
        EXPECT_EQ(nanRow->GetProgressionByPoints(1e9f).Level(), 0);
    }

    TEST(ProgressionConfigTest, ByLevelTakesTheFirstMatchOrElseTheFirstRow)
    {
        const auto table = Unsorted();
        // Two rows have level 2, and here the first (40) is taken, unlike the lookup by points,
        // where the later one wins once reached.
        EXPECT_FLOAT_EQ(table->GetProgressionByLevel(2).GetThisLevelPoints, 40.0f);
        EXPECT_FLOAT_EQ(table->GetProgressionByLevel(3).GetThisLevelPoints, 90.0f);
        // The text "x4" does not count as level 4. The fallback is the first row as stored, level
        // 1 with threshold 10, not the row with the lowest threshold.
        EXPECT_FLOAT_EQ(table->GetProgressionByLevel(4).GetThisLevelPoints, 10.0f);   // none: first row
        EXPECT_FLOAT_EQ(table->GetProgressionByLevel(-100).GetThisLevelPoints, 10.0f);
    }

    // The whole text must be one integer that fits an int. A sign and surrounding spaces are
    // accepted; trailing letters, empty text and overflow give InvalidLevel.
    TEST(ProgressionConfigTest, LevelTextIsParsedOnEveryRead)
    {
        const struct
        {
            const char* Text;
            int Level;
        } cases[] = {{"7", 7}, {"-3", -3}, {"+4", 4}, {" 12 ", 12}, {"", ProgressionRow::InvalidLevel},
                     {"4x", ProgressionRow::InvalidLevel}, {"two", ProgressionRow::InvalidLevel},
                     {"99999999999", ProgressionRow::InvalidLevel}};
        for (const auto& c : cases)
            EXPECT_EQ(Row(c.Text, 0.0f).Level(), c.Level) << '"' << c.Text << '"';

        ProgressionRow row = Row("1", 0.0f);
        row._level = "8";
        EXPECT_EQ(row.Level(), 8);  // nothing cached
    }

    TEST(ProgressionConfigTest, AnEmptyTableIsLoggedOnceAndReadsAsANeutralRow)
    {
        // Opened before the table is made, so it catches the error whether creation or a lookup
        // logs it. Two lookups follow, yet one message is expected.
        Engine::ScopedLogCapture log;
        const auto table = Table({});
        EXPECT_EQ(table->GetProgressionByPoints(50.0f).Level(), 0);
        EXPECT_FLOAT_EQ(table->GetProgressionByLevel(3).Scale, 1.0f);
        EXPECT_EQ(log.Messages(Engine::LogLevel::Error).size(), 1u);
    }

    TEST(DestructionPointsTest, PropsArePaidByLevelClampedToTheLastEntry)
    {
        DestructionPoints points;
        // Without entries there is nothing to clamp to, so the price is 0.
        EXPECT_EQ(points.GetPointsForLevel(3), 0.0f);  // empty list
        points.PointsForEachLevel = {1.0f, 2.0f, 5.0f};
        const struct
        {
            int Level;
            // The level is clamped at both ends: 3 and 40 pay the last entry, 5, and -1 pays the
            // first, 1.
            float Points;
        } cases[] = {{0, 1.0f}, {1, 2.0f}, {2, 5.0f}, {3, 5.0f}, {40, 5.0f}, {-1, 1.0f}};
        for (const auto& c : cases)
            EXPECT_EQ(points.GetPointsForLevel(c.Level), c.Points) << "level " << c.Level;
    }
}
