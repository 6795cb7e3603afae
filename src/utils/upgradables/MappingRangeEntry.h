// One range of a MappingRange: inputs in [Min, Max] map linearly onto [MinValue, MaxValue].
// Authored fields: "Id" (a label only), "Min", "Max", "MinValue", "MaxValue".
#pragma once

#include <string>

#include "engine/assets/FieldVisitor.h"

namespace Modules::Utils::Data
{
    struct MappingRangeEntry
    {
        std::string Id;
        float Min = 0.0f;
        float Max = 1.0f;
        float MinValue = 0.0f;
        float MaxValue = 1.0f;

        // `result` clamped into [Min, Max], then mapped onto [MinValue, MaxValue].
        // @warning Max must differ from Min; an empty interval gives MinValue.
        [[nodiscard]] float GetRangedValue(float result) const;

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("Id", Id);
            v.Field("Min", Min);
            v.Field("Max", Max);
            v.Field("MinValue", MinValue);
            v.Field("MaxValue", MaxValue);
        }
    };
}
