// The tag of entities that belong to the current level and go away with it. Declared here
// for the effects that the units leave during play (puddles); the level spawner owns its use.
#pragma once

namespace Modules::LevelSpawner
{
    struct LevelEntityTag
    {
    };
}
