// The price list of destruction: what a destroyer earns for a crowd unit or a prop.
#pragma once

#include <vector>

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/FieldVisitor.h"

namespace Modules::Vardok::Progression::Data
{
    class DestructionPoints final : public Engine::ConfigAsset
    {
    public:
        float PointsForCrowdUnit = 0.0f;
        std::vector<float> PointsForEachLevel;  // by prop level; the last entry pays for higher ones

        // 0 for an empty list. @warning Prop levels are authored non-negative (below 0 reads entry 0).
        [[nodiscard]] float GetPointsForLevel(int level) const;

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("PointsForCrowdUnit", PointsForCrowdUnit);
            v.Field("PointsForEachLevel", PointsForEachLevel);
        }
    };
}
