// Shuffled cycles with their persisted last position.
#include "levels/catalogue/RandomIDShuffle.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "engine/core/PreferenceStore.h"
#include "engine/core/Random.h"

namespace Modules::LevelSpawner::Data
{
    RandomIDShuffle::RandomIDShuffle(std::string saveKey, int amount) : _saveKey(std::move(saveKey))
    {
        const bool saved = HasSave();
        // At least one entry is kept, since Slot divides by the size and Shuffle reads the front
        // and back.
        IDS.resize(static_cast<std::size_t>(std::max(amount, 1)));
        // Both branches need this filling, because Shuffle only swaps what is already there and
        // Load calls it too.
        std::iota(IDS.begin(), IDS.end(), 0);
        if (saved)
            Load();
        else
            Shuffle();
    }

    // A non-negative index into IDS, also for positions that are negative.
    int RandomIDShuffle::Slot(int id) const
    {
        const int n = static_cast<int>(IDS.size());
        // With 5 entries, id -2 leaves remainder -2, which becomes 3.
        return ((id % n) + n) % n;
    }

    int RandomIDShuffle::Get(int id)
    {
        // Asking again for the current position repeats its value, even at slot 0, so a repeated
        // request does not change the level.
        if (id != Current && Slot(id) == 0)
            Shuffle();
        Current = id;
        Save();
        return IDS[static_cast<std::size_t>(Slot(Current))];
    }

    void RandomIDShuffle::Shuffle()
    {
        const int n = static_cast<int>(IDS.size());
        // Taken before the swaps, which may move it.
        const int last = IDS.back();
        for (int i = 0; i < n; ++i)
            std::swap(IDS[static_cast<std::size_t>(i)], IDS[static_cast<std::size_t>(Engine::Random::Range(0, n))]);
        if (IDS.front() == last)
            std::swap(IDS.front(), IDS.back());
    }

    void RandomIDShuffle::Load()
    {
        const Engine::PreferenceStore& store = Engine::PreferenceStore::Current();
        const int position = store.GetInt(IdKey(), 0);
        const int value = store.GetInt(ValueKey(), 0);
        // Shuffling comes first, as it would otherwise displace the restored value.
        Shuffle();
        const auto found = std::find(IDS.begin(), IDS.end(), value);
        if (found == IDS.end())
            return;  // the list was shortened since: a fresh cycle from position 0
        // The two values trade places, so IDS stays a permutation: in [2, 0, 1], value 2 at
        // position 4 belongs in slot 1, giving [0, 2, 1].
        int& slot = IDS[static_cast<std::size_t>(Slot(position))];
        *found = slot;
        slot = value;
        // The next Get of this position now returns the saved value instead of starting a cycle.
        Current = position;
    }

    bool RandomIDShuffle::HasSave() const
    {
        const Engine::PreferenceStore& store = Engine::PreferenceStore::Current();
        return store.HasKey(IdKey()) && store.HasKey(ValueKey());
    }

    void RandomIDShuffle::Save()
    {
        Engine::PreferenceStore& store = Engine::PreferenceStore::Current();
        store.SetInt(IdKey(), Current);
        store.SetInt(ValueKey(), IDS[static_cast<std::size_t>(Slot(Current))]);
        store.Save();
    }
}
