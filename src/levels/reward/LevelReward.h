// The currency a level pays for being completed, on the entity of the level's root.
#pragma once

namespace Modules::LevelSpawner
{
    struct LevelReward
    {
        int Amount = 0;
    };
}
