// A persisted walk through shuffled cycles of 0 .. n-1: the position asked for last and the
// value it gave survive a restart, every other position of the cycle is drawn anew.
#pragma once

#include <string>
#include <vector>

namespace Modules::LevelSpawner::Data
{
    class RandomIDShuffle
    {
    public:
        static constexpr const char* LAST_ID_VALUE_SAVE_KEY = "M_LS_SHUFFLE_last_id_value_";
        static constexpr const char* LAST_VALUE_SAVE_KEY = "M_LS_SHUFFLE_last_value_";

        // The last position asked for through Get.
        int Current = 0;
        // The current permutation of 0 .. amount-1.
        std::vector<int> IDS;

        // Restores the saved position when both keys are stored (else shuffles); saves nothing.
        // @warning amount must be at least 1; a smaller one is taken as 1.
        RandomIDShuffle(std::string saveKey, int amount);

        // The value for a position. A position that is a multiple of the cycle length and
        // differs from the last one asked for starts a new cycle. Saves at once.
        int Get(int id);
        // A new permutation whose first value differs from the previous last one (for n >= 2).
        void Shuffle();
        // Shuffles, then puts the saved value back at the saved position (when it still fits).
        void Load();
        [[nodiscard]] bool HasSave() const;
        // Stores Current and its value, and flushes the preference store.
        void Save();

    private:
        [[nodiscard]] std::string IdKey() const { return LAST_ID_VALUE_SAVE_KEY + _saveKey; }
        [[nodiscard]] std::string ValueKey() const { return LAST_VALUE_SAVE_KEY + _saveKey; }
        [[nodiscard]] int Slot(int id) const;

        std::string _saveKey;
    };
}
