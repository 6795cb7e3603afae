// What a level catalogue gives for level numbers past the end of its list.
#pragma once

namespace Modules::LevelSpawner
{
    enum class OverfillStrategy : int
    {
        Loop = 0,        // start over from the first entry
        PureRandom = 1,  // any entry, drawn on every request
        Shuffled = 2     // shuffled cycles through the tail of the list, persisted
    };
}
