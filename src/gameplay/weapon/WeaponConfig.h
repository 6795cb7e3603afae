// Attack-zone table by unit level, and the extra hold of the strike animation.
#pragma once

#include <vector>

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/FieldVisitor.h"

namespace Modules::Vardok::Weapon::Data
{
    // One level's attack zone, in the unit's local units.
    struct FOVConfig
    {
        float MinAttackDistance = 0.0f;  // where the zone begins ahead of the unit
        float AttackDistance = 1.0f;     // where it ends
        float AttackAngle = 60.0f;       // opening angle of the drawn zone, degrees

        [[nodiscard]] float AverageDistance() const { return (MinAttackDistance + AttackDistance) * 0.5f; }

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("MinAttackDistance", MinAttackDistance);
            v.Field("AttackDistance", AttackDistance);
            v.Field("AttackAngle", AttackAngle);
        }
    };

    class WeaponConfig final : public Engine::ConfigAsset
    {
    public:
        // By unit level (index 0 is level 0). @warning Must hold at least one row.
        std::vector<FOVConfig> ConfigForEachLevel;
        float AdditionalAttackWaitTime = 0.0f;  // seconds the strike holds before its finish

        // The row at min(level, last); levels below 0 read row 0. An empty table is logged
        // once and reads as a default row.
        [[nodiscard]] const FOVConfig& GetConfigByLevel(int level) const;

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("ConfigForEachLevel", ConfigForEachLevel);
            v.Field("AdditionalAttackWaitTime", AdditionalAttackWaitTime);
        }

    private:
        mutable bool _reportedEmpty = false;
    };
}
