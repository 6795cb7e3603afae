// Level tables: parsing the level text, the two lookups and the load-time checks.
#include "gameplay/progression/ProgressionConfig.h"

#include <cctype>
#include <charconv>

#include "engine/core/Log.h"

namespace Modules::Vardok::Progression::Data
{
    namespace
    {
        // Reads level tables by scanning their rows, parsing each row's level text as it goes, so
        // row order matters only for ties and fallbacks. Both lookups ask EmptyTable first, which
        // guarantees a first row to fall back on. They return references into the table, or to a
        // shared neutral row, so a result must not outlive a change to ForNextLevel.
        const std::string& Prefix(const Engine::ConfigAsset& config)
        {
            static const std::string unnamed = "ProgressionConfig";
            return config.Path().empty() ? unnamed : config.Path();
        }
    }

    int Progression::Level() const
    {
        // Decimal integer text with an optional sign, surrounding blanks allowed.
        std::size_t begin = 0;
        std::size_t end = _level.size();
        // The cast matters because std::isspace is undefined for negative char values.
        while (begin < end && std::isspace(static_cast<unsigned char>(_level[begin])))
            ++begin;
        while (end > begin && std::isspace(static_cast<unsigned char>(_level[end - 1])))
            --end;
        // std::from_chars accepts a minus sign but not a plus, so the plus is skipped by hand.
        if (begin < end && _level[begin] == '+')
            ++begin;
        int value = 0;
        const char* first = _level.data() + begin;
        const char* last = _level.data() + end;
        const auto [ptr, error] = std::from_chars(first, last, value);
        // The whole trimmed text must be used up: " 12 " gives 12, while "3x" stops at the x and
        // is invalid. Blank text and numbers too large for int are invalid too.
        if (first == last || error != std::errc() || ptr != last)
            return InvalidLevel;
        return value;
    }

    void Progression::Fields(Engine::FieldVisitor& v)
    {
        v.Field("_level", _level);
        v.Field("GetThisLevelPoints", GetThisLevelPoints);
        v.Field("Scale", Scale);
    }

    // Returns null when the table has rows, so a non-null result is itself the caller's answer.
    const Progression* ProgressionConfig::EmptyTable() const
    {
        static const Progression neutral;
        if (!ForNextLevel.empty())
            return nullptr;
        // The flag is mutable because the lookups are const; it limits the message to one per
        // config object.
        if (!_reportedEmpty)
        {
            _reportedEmpty = true;
            Engine::Log::Error(Prefix(*this) + ": /ForNextLevel is empty; a level table needs at least one row (reading level 0, scale 1)");
        }
        return &neutral;
    }

    const Progression& ProgressionConfig::GetProgressionByLevel(int level) const
    {
        if (const Progression* neutral = EmptyTable())
            return *neutral;
        for (const Progression& row : ForNextLevel)
            if (row.Level() == level)
                return row;
        return ForNextLevel.front();
    }

    const Progression& ProgressionConfig::GetProgressionByPoints(float points) const
    {
        if (const Progression* neutral = EmptyTable())
            return *neutral;
        const Progression* result = &ForNextLevel.front();
        // Rows below level -100, InvalidLevel among them, can never win. With levels 1, 2 and 3 at
        // thresholds 0, 50 and 100, 60 points pick level 1, then level 2, and level 3 fails the
        // threshold test.
        int best = -100;
        for (const Progression& row : ForNextLevel)
        {
            // A NaN threshold or NaN points fail the comparison, so such a row is skipped.
            const int rowLevel = row.Level();
            if (row.GetThisLevelPoints <= points && rowLevel >= best)
            {
                best = rowLevel;
                result = &row;
            }
        }
        return *result;
    }

    void ProgressionConfig::Fields(Engine::FieldVisitor& v)
    {
        v.Field("StartPoints", StartPoints);
        v.Field("ForNextLevel", ForNextLevel);
        // The checks below make sense only once the visitor has filled the fields in.
        if (!v.Reading())
            return;
        static_cast<void>(EmptyTable());  // reports an empty table at load time
        // Bad rows are reported by zero-based index but kept in the table, so the positions of the
        // other rows do not shift.
        for (std::size_t i = 0; i < ForNextLevel.size(); ++i)
            if (ForNextLevel[i].Level() == Progression::InvalidLevel)
                Engine::Log::Error(Prefix(*this) + ": /ForNextLevel/" + std::to_string(i) + "/_level: \"" + ForNextLevel[i]._level +
                                   "\" is not integer text; the row is never chosen");
    }
}
