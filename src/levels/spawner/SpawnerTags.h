// Markers of the level change: entities of the level being replaced, and level loads whose
// level is already in the scene.
#pragma once

namespace Modules::LevelSpawner
{
    // Destroyed once the next level has spawned.
    struct CleanEntityTag
    {
    };

    // On a level-load entity: its level has been instantiated.
    struct AssetSpawnedTag
    {
    };
}
