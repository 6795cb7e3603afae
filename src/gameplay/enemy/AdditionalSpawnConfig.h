// The later enemy waves of a level: which enemy to copy and, per wave, when it starts and
// how many enemies it brings.
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/ObjectTemplate.h"

namespace Modules::Vardok::Enemy::Data
{
    struct SpawnConfig
    {
        // The wave starts once at most this many fighting units are in play (the player counts).
        int AtThisSpawn = 1;
        int ToSpawn = 1;  // enemies in the wave

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("AtThisSpawn", AtThisSpawn);
            v.Field("ToSpawn", ToSpawn);
        }
    };

    class AdditionalSpawnConfig final : public Engine::ConfigAsset
    {
    public:
        // An object template whose root carries an EnemyTemplate.
        std::shared_ptr<Engine::ObjectTemplate> EnemyTemplateRef;
        std::vector<SpawnConfig> SpawnConfigs;  // the waves, in order

        void Fields(Engine::FieldVisitor& v);
    };
}
