// The linear mapping of one range.
#include "utils/upgradables/MappingRangeEntry.h"

#include <algorithm>

namespace Modules::Utils::Data
{
    // Clamps, then interpolates: with [0, 10] mapped onto [100, 200], input 5 gives 150 and input
    // 12 gives 200.
    float MappingRangeEntry::GetRangedValue(float result) const
    {
        if (Max == Min)
            return MinValue;
        const float clamped = std::min(std::max(Min, result), Max);
        return MinValue + (clamped - Min) * ((MaxValue - MinValue) / (Max - Min));
    }
}
