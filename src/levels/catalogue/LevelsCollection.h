// The level catalogue: level asset addresses in play order, and what comes past the end of
// the list (loop, pure random, or persisted shuffled cycles through its tail).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "levels/catalogue/OverfillStrategy.h"
#include "levels/catalogue/RandomIDShuffle.h"

namespace Modules::LevelSpawner
{
    class LevelsCollection final : public Engine::ConfigAsset
    {
    public:
        // The shuffle state of every level catalogue is kept under this key.
        static constexpr const char* SaveKey = "levels_collection_a";

        OverfillStrategy _overfillStrategy = OverfillStrategy::Loop;
        // First index that takes part in the shuffled cycles; earlier entries play once.
        int _shuffleStartId = 0;
        // Addresses (asset paths) of the level templates, in play order.
        std::vector<std::string> Levels;

        // Resets an out-of-range shuffle start and (re)creates the shuffle, restoring its
        // saved state. An empty list is logged (file and field); every request then gives "".
        void Init();

        // The address for a level number, by the overfill strategy ("" when the list is empty).
        // @warning Call Init first; a Shuffled catalogue not yet initialised initialises itself.
        std::string Get(int id);
        // Inside the list its entry; past the end a random entry, drawn on every call.
        [[nodiscard]] std::string GetWithRandomOverFill(int id) const;
        // Inside the list its entry; past the end the next entry of the shuffled cycles (saved).
        std::string GetWithShuffle(int id);
        // A uniformly random entry of the whole list.
        [[nodiscard]] std::string GetRandom() const;

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("_overfillStrategy", _overfillStrategy);
            v.Field("_shuffleStartId", _shuffleStartId);
            v.Field("Levels", Levels);
        }

    private:
        [[nodiscard]] int Count() const { return static_cast<int>(Levels.size()); }

        std::unique_ptr<Data::RandomIDShuffle> randomIDShuffle;
    };
}
