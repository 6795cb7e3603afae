// Reading the enemy tuning, with the checks that catch a half-authored asset.
#include "gameplay/enemy/EnemyConfig.h"

#include <string>

#include "engine/core/Log.h"

namespace Modules::Vardok::Enemy::Data
{
    // Maps the enemy asset's fields and answers attack-zone lookups by level. Fields reports
    // absent references when the asset is read but does not reject it, so code using the config
    // has to cope with null tables, as ConeByLevel does by falling back to a default row.
    const Weapon::Data::FOVConfig& EnemyConfig::ConeByLevel(int level) const
    {
        // Static because the function returns a reference, which must stay valid after the call.
        static const Weapon::Data::FOVConfig fallback;
        return WeaponConfig ? WeaponConfig->GetConfigByLevel(level) : fallback;
    }

    void EnemyConfig::Fields(Engine::FieldVisitor& v)
    {
        v.Field("EnemyColors", EnemyColors);
        v.Field("MoveSpeed", MoveSpeed);
        v.Field("MoveAcceleration", MoveAcceleration);
        v.Field("RotationSpeed", RotationSpeed);
        v.Field("NumberToIgnoreOtherAI", NumberToIgnoreOtherAI);
        v.Field("DistanceToAgroOnPlayer", DistanceToAgroOnPlayer);
        v.Field("WeaponConfig", WeaponConfig);
        v.Field("ProgressionConfig", ProgressionConfig);
        // The checks below concern loaded data, so any other visit of the fields ends here.
        if (!v.Reading())
            return;
        // An asset without a path is named by its type in the messages.
        const std::string file = Path().empty() ? std::string("EnemyConfig") : Path();
        if (!WeaponConfig)
            Engine::Log::Error(file + ": /WeaponConfig: missing; enemies use a default attack zone");
        if (!ProgressionConfig)
            Engine::Log::Error(file + ": /ProgressionConfig: missing; enemies start with 0 points and never level up");
        if (EnemyColors.empty())
            Engine::Log::Warning(file + ": /EnemyColors: empty; enemies keep the template's look and have no colour");
    }
}
