// A float tuned by level: a table indexed by level; past its end the last value grows
// geometrically by the increase rate per level. Authored fields: "_values",
// "_valueIncreaseRate", "_valuesRange" (the table as typed text, read by ValuesFromString).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/FieldVisitor.h"

namespace Modules::Upgradables::Data
{
    class UpgradableValue final : public Engine::ConfigAsset
    {
    public:
        [[nodiscard]] const std::vector<float>& Values() const { return _values; }
        void SetValues(std::vector<float> values) { _values = std::move(values); }
        [[nodiscard]] float ValueIncreaseRate() const { return _valueIncreaseRate; }
        void SetValueIncreaseRate(float rate) { _valueIncreaseRate = rate; }
        [[nodiscard]] const std::string& ValuesRange() const { return _valuesRange; }
        void SetValuesRange(std::string text) { _valuesRange = std::move(text); }

        // The table's entry, or last * rate^(level - count + 1) past the end.
        // @warning An empty table gives 0 and a negative level reads level 0 (both logged).
        [[nodiscard]] float Value(int level) const;
        void AddValue(float value);
        // @warning An index outside the table is logged and ignored.
        void DeleteValue(int index);
        // Replaces the table with the numbers of `_valuesRange`; on a piece that does not
        // parse the table is kept and the piece is logged.
        void ValuesFromString();

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("_values", _values);
            v.Field("_valueIncreaseRate", _valueIncreaseRate);
            v.Field("_valuesRange", _valuesRange);
        }

    private:
        std::vector<float> _values;
        float _valueIncreaseRate = 1.0f;
        std::string _valuesRange;
    };
}
