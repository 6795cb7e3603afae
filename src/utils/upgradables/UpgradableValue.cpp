// Level lookups and edits of the float table.
#include "utils/upgradables/UpgradableValue.h"

#include <cmath>

#include "engine/core/Log.h"
#include "utils/upgradables/DecimalCommaText.h"

namespace Modules::Upgradables::Data
{
    namespace
    {
        // Looks up, edits and re-imports a table of floats indexed by level. Levels inside the
        // table return their entry, and higher ones are extrapolated from the last entry. Bad
        // levels, indexes and texts are logged and the call still returns normally. Setting the
        // typed text leaves the table as it is until ValuesFromString runs.
        std::string Where(const Engine::Asset& asset)
        {
            return "UpgradableValue " + (asset.Path().empty() ? std::string("(made in code)") : asset.Path());
        }
    }

    float UpgradableValue::Value(int level) const
    {
        if (_values.empty())
        {
            Engine::Log::Error(Where(*this) + ": _values is empty; Value gives 0");
            return 0.0f;
        }
        if (level < 0)
        {
            Engine::Log::Warning(Where(*this) + ": negative level " + std::to_string(level) + " reads level 0");
            level = 0;
        }
        const int count = static_cast<int>(_values.size());
        if (level < count)
            return _values[static_cast<std::size_t>(level)];
        // The first level past the end already gets one step of growth: with three values ending
        // in 8 and a rate of 1.5, level 3 gives 12 and level 4 gives 18.
        return _values.back() * std::pow(_valueIncreaseRate, static_cast<float>(level - count + 1));
    }

    void UpgradableValue::AddValue(float value)
    {
        _values.push_back(value);
    }

    void UpgradableValue::DeleteValue(int index)
    {
        if (index < 0 || index >= static_cast<int>(_values.size()))
        {
            Engine::Log::Warning(Where(*this) + ": _values has no index " + std::to_string(index) + " to delete");
            return;
        }
        _values.erase(_values.begin() + index);
    }

    void UpgradableValue::ValuesFromString()
    {
        std::string bad;
        std::optional<std::vector<float>> numbers = ParseDecimalCommaList(_valuesRange, bad);
        if (!numbers)
        {
            Engine::Log::Error(Where(*this) + ": _valuesRange: \"" + bad + "\" is not a number; _values kept");
            return;
        }
        // Reached only once the whole text has parsed, so a bad piece cannot leave a half-replaced
        // table.
        _values = std::move(*numbers);
    }
}
