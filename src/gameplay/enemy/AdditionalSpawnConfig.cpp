// Reading the wave list, with a message when the enemy to copy is missing.
#include "gameplay/enemy/AdditionalSpawnConfig.h"

#include <string>

#include "engine/core/Log.h"

namespace Modules::Vardok::Enemy::Data
{
    void AdditionalSpawnConfig::Fields(Engine::FieldVisitor& v)
    {
        v.Field("EnemyTemplateRef", EnemyTemplateRef);
        v.Field("SpawnConfigs", SpawnConfigs);
        if (v.Reading() && !EnemyTemplateRef)
            Engine::Log::Error((Path().empty() ? std::string("AdditionalSpawnConfig") : Path()) +
                               ": /EnemyTemplateRef: missing; the waves of this config spawn nothing");
    }
}
