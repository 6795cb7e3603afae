// Index arithmetic of shuffled lists.
#include "levels/catalogue/ShuffledList.h"

namespace Modules::LevelSpawner
{
    int WrapIndex(int id, int count) { return ((id % count) + count) % count; }

    int ClampShuffleStart(int count, int shuffleStartId)
    {
        return count - shuffleStartId <= 0 || shuffleStartId < 0 ? 0 : shuffleStartId;
    }

    int ShuffledIndex(int id, int count, int shuffleStartId, Data::RandomIDShuffle& shuffle)
    {
        if (id < count)
            return WrapIndex(id, count);
        // With 10 entries and start 3, id 10 becomes position 7, slot 0 of a 7-value shuffle, so a
        // new cycle begins right past the list; a value of 4 then means entry 7.
        const int position = shuffleStartId > id ? id : id - shuffleStartId;
        return WrapIndex(shuffle.Get(position) + shuffleStartId, count);
    }
}
