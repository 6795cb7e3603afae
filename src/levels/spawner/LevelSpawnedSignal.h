// The level spawner's two signals, both removed inside its own group: a level request
// (consumed by the spawner of the same run) and the announcement that a level is bound to
// entities (removed at the head of the group's next run, so every system sees it once).
#pragma once

namespace Modules::LevelSpawner
{
    struct LevelSpawnedSignal
    {
    };

    struct SpawnLevelSignal
    {
        int LevelID = 0;  // the level number to load (the player's CurrentLevel)
    };
}
