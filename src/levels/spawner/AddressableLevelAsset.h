// One asynchronous level load, on an entity of its own until that level is replaced.
#pragma once

#include <string>

#include "levels/spawner/AddressableLoader.h"

namespace Modules::LevelSpawner
{
    struct AddressableLevelAsset
    {
        TemplateLoadHandle Handle;
        float StartTime = 0.0f;    // TimeService.Time when the load was started
        std::string TargetAddres;  // the address asked for
        int LevelID = 0;           // the level number it was asked for (reported when it spawns)
    };
}
