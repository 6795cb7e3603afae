// The level spawner's announcements: a level was requested, and a level is now bound to
// entities (both removed at the head of the spawner's own group).
#pragma once

namespace Modules::LevelSpawner
{
    struct LevelSpawnedSignal
    {
    };

    struct SpawnLevelSignal
    {
        int LevelID = 0;
    };
}
