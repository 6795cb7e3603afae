// The shared wallet set: the player's balance, the round reward and offline earnings, by
// WalletType index. One instance serves the whole application (see CurrencyInstaller).
#pragma once

#include <vector>

#include "currency/Wallet.h"
#include "currency/WalletType.h"
#include "ecs/World.h"

namespace Modules::Currency
{
    class WalletsFacade
    {
    public:
        // The three named wallets; a set always holds at least these.
        static constexpr int NamedWallets = 3;

        // Wallets 0 .. amount-1, each but RoundReward and OfflineEarnings loading its stored
        // balance (those two start at 0 on every application start).
        // @warning An amount below NamedWallets is raised to it.
        explicit WalletsFacade(int amount);
        // The same, every wallet announcing its changes in `world`.
        WalletsFacade(int amount, Ecs::World& world);

        void BindWorld(Ecs::World& world);

        // @warning `type` must be in the set (see Has).
        [[nodiscard]] Wallet& Get(WalletType type) { return Wallets[static_cast<std::size_t>(type)]; }
        [[nodiscard]] const Wallet& Get(WalletType type) const { return Wallets[static_cast<std::size_t>(type)]; }
        [[nodiscard]] bool Has(WalletType type) const
        {
            return static_cast<int>(type) >= 0 && static_cast<std::size_t>(type) < Wallets.size();
        }

        [[nodiscard]] Wallet& Player() { return Wallets[0]; }
        [[nodiscard]] Wallet& RoundReward() { return Wallets[1]; }
        [[nodiscard]] Wallet& OfflineEarnings() { return Wallets[2]; }

        // Every wallet, in index order (Load reads all of them, the round reward included).
        void Save() const;
        void Load();

        void AddRoundReward(int amount);
        // Moves offline earnings into the player's balance and empties them.
        void ConsumeOfflineEarnings();
        // Adds the round reward to the player's balance; the reward stays until ClearReward.
        void TransitRewardToPlayer();
        void ClearReward();

        std::vector<Wallet> Wallets;

    private:
        void LoadOnStart();
    };
}
