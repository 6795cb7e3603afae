// The prop price list lookup.
#include "gameplay/progression/DestructionPoints.h"

#include <algorithm>

namespace Modules::Vardok::Progression::Data
{
    // Clamps the level to the list's index range: with three prices, last is 2 and level 5 reads
    // entry 2.
    float DestructionPoints::GetPointsForLevel(int level) const
    {
        // Without this return, last would be -1 and std::clamp would get reversed bounds.
        if (PointsForEachLevel.empty())
            return 0.0f;
        const int last = static_cast<int>(PointsForEachLevel.size()) - 1;
        return PointsForEachLevel[static_cast<std::size_t>(std::clamp(level, 0, last))];
    }
}
