// A level's pending enemy waves, on the level's spawner entity until all have started.
#pragma once

#include <memory>

#include "gameplay/enemy/AdditionalSpawnConfig.h"

namespace Modules::Vardok::Enemy::Components
{
    struct AdditionalSpawn
    {
        std::shared_ptr<Data::AdditionalSpawnConfig> Config;
        int SpawnConfigIndex = 0;  // the next wave in Config->SpawnConfigs
    };
}
