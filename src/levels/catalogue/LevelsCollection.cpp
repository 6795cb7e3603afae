// Level number -> level address.
#include "levels/catalogue/LevelsCollection.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "levels/catalogue/ShuffledList.h"

namespace Modules::LevelSpawner
{
    void LevelsCollection::Init()
    {
        if (Levels.empty())
        {
            Engine::Log::Error("<color=darkblue>LevelSpawner:</color> " + (Path().empty() ? std::string("LevelsCollection") : Path()) +
                               ": /Levels: the level catalogue lists no level; no level can be loaded");
            // With the old shuffle gone, GetWithShuffle runs Init again once the list has entries.
            randomIDShuffle.reset();
            return;
        }
        _shuffleStartId = ClampShuffleStart(Count(), _shuffleStartId);
        // Only the tail is shuffled: 10 levels with start 3 give 7 values, 0 to 6, which
        // ShuffledIndex shifts to entries 3 to 9.
        randomIDShuffle = std::make_unique<Data::RandomIDShuffle>(SaveKey, Count() - _shuffleStartId);
    }

    std::string LevelsCollection::Get(int id)
    {
        // WrapIndex divides by the count, so an empty list has to leave before it.
        if (Levels.empty())
            return {};
        switch (_overfillStrategy)
        {
        case OverfillStrategy::PureRandom:
            return GetWithRandomOverFill(id);
        case OverfillStrategy::Shuffled:
            return GetWithShuffle(id);
        // Loop shares the wrap below with values outside the enum: with 4 levels, id 6 gives entry
        // 2.
        case OverfillStrategy::Loop:
            break;
        }
        return Levels[static_cast<std::size_t>(WrapIndex(id, Count()))];
    }

    std::string LevelsCollection::GetWithRandomOverFill(int id) const
    {
        if (Levels.empty())
            return {};
        // Negative numbers come here too and wrap from the end: with 4 levels, -1 gives entry 3.
        if (id < Count())
            return Levels[static_cast<std::size_t>(WrapIndex(id, Count()))];
        return GetRandom();
    }

    std::string LevelsCollection::GetWithShuffle(int id)
    {
        if (Levels.empty())
            return {};
        if (!randomIDShuffle)
            Init();
        return Levels[static_cast<std::size_t>(ShuffledIndex(id, Count(), _shuffleStartId, *randomIDShuffle))];
    }

    std::string LevelsCollection::GetRandom() const
    {
        if (Levels.empty())
            return {};
        return Levels[static_cast<std::size_t>(Engine::Random::Range(0, Count()))];
    }
}
