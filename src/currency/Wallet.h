// One integer balance, stored under "c_wallet_" + its id on every change and announced in the
// entity world it was given.
#pragma once

#include <string>

#include "ecs/World.h"
#include "ui/core/WorldRef.h"

namespace Modules::Currency
{
    class Wallet
    {
    public:
        static constexpr const char* WALLET_SAVE_KEY = "c_wallet_";

        // The balance starts at 0; nothing is loaded.
        Wallet(Ecs::World& world, int id);
        explicit Wallet(int id);

        // Later changes are announced in `world` (held weakly: a world torn down hears nothing).
        void SetWorld(Ecs::World& world);

        [[nodiscard]] int ID() const { return _id; }
        [[nodiscard]] int Amount() const { return _amount; }
        // Stores the value, announces it with a CurrencyChangedSignal entity when a world is
        // set, then saves; all three happen also when the value does not change.
        void SetAmount(int value);

        // Stores the balance and flushes the preference store at once.
        void Save() const;
        // Reads the stored balance (0 when absent); no signal, no save.
        void Load();
        // Adds everything to `target`, then empties this wallet (two changes).
        void TransitAll(Wallet& target);

        [[nodiscard]] std::string SaveKey() const { return WALLET_SAVE_KEY + std::to_string(_id); }

    private:
        int _amount = 0;
        int _id = 0;
        UICoreECS::WorldRef _world;
    };

    // a + b, held at the int range: a stored balance near the limit must not overflow.
    [[nodiscard]] int AddBalances(int a, int b);
}
