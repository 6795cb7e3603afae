// The list arithmetic shared by the level catalogue and the additive scene list: entries
// before the shuffle start play once in order, the tail plays in shuffled cycles.
#pragma once

#include "levels/catalogue/RandomIDShuffle.h"

namespace Modules::LevelSpawner
{
    // id mod count, never negative. @warning count must be at least 1.
    [[nodiscard]] int WrapIndex(int id, int count);
    // The shuffle start kept by Init: 0 when it is not below the list length (or negative).
    [[nodiscard]] int ClampShuffleStart(int count, int shuffleStartId);
    // The list index for a level number: the number itself inside the list, past its end
    // the shuffle's value for (id - shuffleStartId) offset by the start.
    // @warning count must be at least 1.
    [[nodiscard]] int ShuffledIndex(int id, int count, int shuffleStartId, Data::RandomIDShuffle& shuffle);
}
