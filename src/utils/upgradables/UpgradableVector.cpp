// Level lookups, edits and text import of the vector table.
#include "utils/upgradables/UpgradableVector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "utils/upgradables/DecimalCommaText.h"

namespace Modules::Upgradables::Data
{
    namespace
    {
        // Looks up, edits and re-imports a table of vectors indexed by level. Past the table's
        // end, the last vector is scaled by powers of a per-component rate. The import parses the
        // y and z texts separately, pairs them by position and swaps the result in only when both
        // succeeded.
        std::string Where(const Engine::Asset& asset)
        {
            return "UpgradableVector " + (asset.Path().empty() ? std::string("(made in code)") : asset.Path());
        }
    }

    glm::vec3 UpgradableVector::Value(int level) const
    {
        if (_values.empty())
        {
            Engine::Log::Error(Where(*this) + ": _values is empty; Value gives zero");
            return glm::vec3(0.0f);
        }
        if (level < 0)
        {
            Engine::Log::Warning(Where(*this) + ": negative level " + std::to_string(level) + " reads level 0");
            level = 0;
        }
        const int count = static_cast<int>(_values.size());
        if (level < count)
            return _values[static_cast<std::size_t>(level)];
        // With two entries, the last being (0, 2, 4), and a rate of (1, 2, 0.5), level 3 uses
        // power 2 and gives (0, 8, 1).
        return OneByOneMultiplication(_values.back(), VectorPow(_valueIncreaseRate, static_cast<float>(level - count + 1)));
    }

    void UpgradableVector::AddValue(glm::vec3 value) { _values.push_back(value); }

    void UpgradableVector::DeleteValue(int index)
    {
        if (index < 0 || index >= static_cast<int>(_values.size()))
        {
            Engine::Log::Warning(Where(*this) + ": _values has no index " + std::to_string(index) + " to delete");
            return;
        }
        _values.erase(_values.begin() + index);
    }

    void UpgradableVector::ValuesFromString()
    {
        // Both texts are parsed before either result is checked, so one call logs the errors of
        // both.
        const std::vector<float> ys = FloatsFromString(_YValuesRange);
        const std::vector<float> zs = FloatsFromString(_ZValuesRange);
        // An empty list means a failed parse, as even an empty text yields one piece that does not
        // parse. The check also keeps size() - 1 below from wrapping around.
        if (ys.empty() || zs.empty())
        {
            Engine::Log::Error(Where(*this) + ": _values kept");
            return;
        }
        std::vector<glm::vec3> values(std::max(ys.size(), zs.size()));
        // Clamping the index repeats the shorter list's last number: ys 1 2 3 with zs 5 give (0,
        // 1, 5), (0, 2, 5) and (0, 3, 5).
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = {0.0f, ys[std::min(i, ys.size() - 1)], zs[std::min(i, zs.size() - 1)]};
        _values = std::move(values);
    }

    std::vector<float> UpgradableVector::FloatsFromString(const std::string& input) const
    {
        std::string bad;
        std::optional<std::vector<float>> numbers = ParseDecimalCommaList(input, bad);
        if (!numbers)
        {
            Engine::Log::Error(Where(*this) + ": \"" + bad + "\" in \"" + input + "\" is not a number");
            return {};
        }
        return std::move(*numbers);
    }

    // Value passes whole degrees only; a negative component raised to a fractional degree would
    // give NaN.
    glm::vec3 UpgradableVector::VectorPow(glm::vec3 vector, float degree)
    {
        return {std::pow(vector.x, degree), std::pow(vector.y, degree), std::pow(vector.z, degree)};
    }
}
