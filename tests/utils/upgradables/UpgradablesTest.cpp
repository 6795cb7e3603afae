// Level tables growing past their end, typed text with decimal commas, and mapping ranges.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "utils/upgradables/MappingRange.h"
#include "utils/upgradables/UpgradableValue.h"
#include "utils/upgradables/UpgradableVector.h"

using Modules::Upgradables::Data::UpgradableValue;
using Modules::Upgradables::Data::UpgradableVector;
using Modules::Utils::Data::MappingRange;
using Modules::Utils::Data::MappingRangeEntry;

// The last value is multiplied by the rate once for each level past the end: level 2 is 20 * 1.5 =
// 30, and level 4 is 20 * 1.5 * 1.5 * 1.5 = 67.5.
TEST(UpgradableValue, LevelsPastTheTableGrowGeometricallyFromTheLastValue)
{
    UpgradableValue value;
    value.SetValues({10, 20});
    value.SetValueIncreaseRate(1.5f);
    const std::pair<int, float> cases[] = {{0, 10}, {1, 20}, {2, 30}, {3, 45}, {4, 67.5f}};
    for (auto [level, expected] : cases)
        EXPECT_FLOAT_EQ(value.Value(level), expected) << level;
}

// Deleting index 0 from 1, 2, 3, 4 leaves three values, so index 7 is out of range: it changes
// nothing and logs a warning.
TEST(UpgradableValue, AddAndDeleteEditTheTableAndBadIndexIsIgnored)
{
    Engine::ScopedLogCapture log;
    UpgradableValue value;
    value.SetValues({1, 2, 3});
    value.AddValue(4);
    value.DeleteValue(0);
    value.DeleteValue(7);
    EXPECT_EQ(value.Values(), (std::vector<float>{2, 3, 4}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "no index 7"));
}

// With no last value to grow from, the result is 0 and an error, not a crash.
TEST(UpgradableValue, EmptyTableGivesZeroWithAnError)
{
    Engine::ScopedLogCapture log;
    UpgradableValue value;
    EXPECT_EQ(value.Value(3), 0.0f);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "_values is empty"));
}

// The comma is the decimal mark and the dot only groups digits, so "1.000,5" reads as 1000.5. One
// space or tab separates numbers, an exponent is allowed ("1,5e2" is 150), and digits may be
// absent on one side of the comma.
TEST(UpgradableValue, TextWithDecimalCommasFillsTheTable)
{
    struct Case
    {
        const char* Text;
        std::vector<float> Expected;
    };
    const Case cases[] = {
        {"1,5 2 2,5", {1.5f, 2.0f, 2.5f}},
        {"-0,25\t+3", {-0.25f, 3.0f}},
        {"1.000,5", {1000.5f}},
        {"1,5e2 2E-1", {150.0f, 0.2f}},
        {",5 7,", {0.5f, 7.0f}},
    };
    for (const Case& c : cases)
    {
        UpgradableValue value;
        value.SetValuesRange(c.Text);
        value.ValuesFromString();
        // Sizes are asserted first because the loop below indexes both lists.
        ASSERT_EQ(value.Values().size(), c.Expected.size()) << c.Text;
        for (std::size_t i = 0; i < c.Expected.size(); ++i)
            EXPECT_FLOAT_EQ(value.Values()[i], c.Expected[i]) << c.Text;
    }
}

// Parsing is all or nothing: one bad piece keeps the old table, even when other pieces are good.
// Two spaces in a row, a trailing space and an empty text each yield an empty piece, which counts
// as bad.
TEST(UpgradableValue, TextWithABadPieceKeepsTheTable)
{
    const char* texts[] = {"1  2", "1 2 ", "", "1.5.", "abc", "1,5,5", "1e", "--1", ".5", "1x"};
    for (const char* text : texts)
    {
        // A new capture for each text makes every one of them log its own error.
        Engine::ScopedLogCapture log;
        UpgradableValue value;
        value.SetValues({9});
        value.SetValuesRange(text);
        value.ValuesFromString();
        EXPECT_EQ(value.Values(), (std::vector<float>{9})) << text;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "is not a number")) << text;
    }
}

// Level 4 is three steps past the last row (2, 4, 8): X is 2 * 8 = 16, Y is 4 * 0.125 = 0.5, and Z
// stays 8 at rate 1.
TEST(UpgradableVector, EachComponentGrowsByItsOwnRate)
{
    UpgradableVector vector;
    vector.SetValues({{1, 1, 1}, {2, 4, 8}});
    vector.SetValueIncreaseRate({2.0f, 0.5f, 1.0f});
    EXPECT_EQ(vector.Value(1), glm::vec3(2, 4, 8));
    EXPECT_EQ(vector.Value(2), glm::vec3(4, 2, 8));
    EXPECT_EQ(vector.Value(4), glm::vec3(16, 0.5f, 8));
}

// The first text fills Y and the second Z, and the longer one sets the row count. In the second
// half "1,5" is used for both rows, and the earlier three rows are replaced, not extended.
TEST(UpgradableVector, ShorterTextRepeatsItsLastNumberAndXIsZero)
{
    UpgradableVector vector;
    vector.SetRanges("1 2 3", "5");
    vector.ValuesFromString();
    EXPECT_EQ(vector.Values(), (std::vector<glm::vec3>{{0, 1, 5}, {0, 2, 5}, {0, 3, 5}}));
    vector.SetRanges("1,5", "6 7");
    vector.ValuesFromString();
    EXPECT_EQ(vector.Values(), (std::vector<glm::vec3>{{0, 1.5f, 6}, {0, 1.5f, 7}}));
}

// Only the Z text is bad, with its double space, yet the good Y text is not applied either.
TEST(UpgradableVector, BadTextKeepsTheTable)
{
    Engine::ScopedLogCapture log;
    UpgradableVector vector;
    vector.SetValues({{1, 2, 3}});
    vector.SetRanges("1 2", "3  4");
    vector.ValuesFromString();
    EXPECT_EQ(vector.Values(), (std::vector<glm::vec3>{{1, 2, 3}}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "is not a number"));
}

namespace
{
    MappingRangeEntry Entry(const char* id, float min, float max, float minValue, float maxValue)
    {
        return {id, min, max, minValue, maxValue};
    }
}

// Input 10 equals the Min of "high", so it still belongs to "low". An input below every Min falls
// back to the lowest range, and Max plays no part in the choice, so 99 gives "high". The entries
// are added in reverse to show that selection does not depend on insertion order.
TEST(MappingRange, RangeIsTheLastWhoseMinIsStrictlyBelowTheInput)
{
    MappingRange ranges;
    ranges.AddEntry(Entry("high", 10, 20, 100, 200));
    ranges.AddEntry(Entry("low", 0, 10, 1, 2));
    const std::pair<float, const char*> cases[] = {{10.0f, "low"}, {10.5f, "high"}, {-3.0f, "low"}, {99.0f, "high"}};
    for (auto [input, id] : cases)
        EXPECT_EQ(ranges.GetRange(input).Id, id) << input;
    // Halfway through 10 to 20 maps to halfway through 100 to 200.
    EXPECT_FLOAT_EQ(ranges.GetRangedValue(15), 150);
    EXPECT_FLOAT_EQ(ranges.GetRangedValue(5), 1.5f);
}

// Inputs outside 0 to 10 stop at the nearer end value: 20 gives 2 and -4 gives 1, with no
// extrapolation.
TEST(MappingRange, EntryMapsLinearlyAndClampsToItsInterval)
{
    const MappingRangeEntry entry = Entry("", 0, 10, 1, 2);
    EXPECT_FLOAT_EQ(entry.GetRangedValue(5), 1.5f);
    EXPECT_FLOAT_EQ(entry.GetRangedValue(20), 2.0f);
    EXPECT_FLOAT_EQ(entry.GetRangedValue(-4), 1.0f);
}

// Entries are ordered by Min, so index 2 is "b" although it was added first. The two entries with
// Min 1 keep the order they were added in.
TEST(MappingRange, SortIsStableAndDeleteResorts)
{
    MappingRange ranges;
    ranges.AddEntry(Entry("b", 5, 6, 0, 1));
    ranges.AddEntry(Entry("a1", 1, 2, 0, 1));
    ranges.AddEntry(Entry("a2", 1, 3, 0, 1));
    ranges.DeleteEntry(2);
    std::vector<std::string> ids;
    for (const MappingRangeEntry& e : ranges.GetEntries())
        ids.push_back(e.Id);
    EXPECT_EQ(ids, (std::vector<std::string>{"a1", "a2"}));
}
