// A 3-vector tuned by level: a table indexed by level; past its end each component of the
// last vector grows geometrically by its own rate. Authored fields: "_values",
// "_valueIncreaseRate", "_YValuesRange" and "_ZValuesRange" (y and z columns as typed text).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/FieldVisitor.h"

namespace Modules::Upgradables::Data
{
    class UpgradableVector final : public Engine::ConfigAsset
    {
    public:
        [[nodiscard]] const std::vector<glm::vec3>& Values() const { return _values; }
        void SetValues(std::vector<glm::vec3> values) { _values = std::move(values); }
        [[nodiscard]] glm::vec3 ValueIncreaseRate() const { return _valueIncreaseRate; }
        void SetValueIncreaseRate(glm::vec3 rate) { _valueIncreaseRate = rate; }
        void SetRanges(std::string yValues, std::string zValues)
        {
            _YValuesRange = std::move(yValues);
            _ZValuesRange = std::move(zValues);
        }

        // The table's entry, or last * rate^p per component with p = level - count + 1.
        // @warning An empty table gives zero and a negative level reads level 0 (both logged).
        [[nodiscard]] glm::vec3 Value(int level) const;
        void AddValue(glm::vec3 value);
        // @warning An index outside the table is logged and ignored.
        void DeleteValue(int index);
        // Rebuilds the table from the y and z texts: as many vectors as the longer list, x 0,
        // the shorter list repeating its last number. A text that does not parse keeps the
        // table (logged).
        void ValuesFromString();
        // The numbers of a typed text; empty (logged) when a piece does not parse.
        [[nodiscard]] std::vector<float> FloatsFromString(const std::string& input) const;

        [[nodiscard]] static glm::vec3 VectorPow(glm::vec3 vector, float degree);
        [[nodiscard]] static glm::vec3 OneByOneMultiplication(glm::vec3 a, glm::vec3 b) { return a * b; }

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("_values", _values);
            v.Field("_valueIncreaseRate", _valueIncreaseRate);
            v.Field("_YValuesRange", _YValuesRange);
            v.Field("_ZValuesRange", _ZValuesRange);
        }

    private:
        std::vector<glm::vec3> _values;
        glm::vec3 _valueIncreaseRate{1.0f};
        std::string _YValuesRange;
        std::string _ZValuesRange;
    };
}
