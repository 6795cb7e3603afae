// Creation of the wallet set and its operations.
#include "currency/WalletsFacade.h"

#include <algorithm>

namespace Modules::Currency
{
    WalletsFacade::WalletsFacade(int amount)
    {
        // Player, RoundReward and OfflineEarnings index slots 0 to 2 directly, so an amount of 2
        // must still create three wallets.
        const int count = std::max(amount, NamedWallets);
        Wallets.reserve(static_cast<std::size_t>(count));
        // Each id equals its position in the vector; Get relies on that to find a wallet by its
        // type.
        for (int id = 0; id < count; ++id)
            Wallets.emplace_back(id);
        LoadOnStart();
    }

    WalletsFacade::WalletsFacade(int amount, Ecs::World& world)
    {
        const int count = std::max(amount, NamedWallets);
        Wallets.reserve(static_cast<std::size_t>(count));
        for (int id = 0; id < count; ++id)
            Wallets.emplace_back(world, id);
        LoadOnStart();
    }

    void WalletsFacade::LoadOnStart()
    {
        // The two skipped wallets keep their 0 in memory, while their stored values stay untouched
        // until the next save.
        for (Wallet& wallet : Wallets)
            if (wallet.ID() != static_cast<int>(WalletType::RoundReward) &&
                wallet.ID() != static_cast<int>(WalletType::OfflineEarnings))
                wallet.Load();
    }

    void WalletsFacade::BindWorld(Ecs::World& world)
    {
        for (Wallet& wallet : Wallets)
            wallet.SetWorld(world);
    }

    void WalletsFacade::Save() const
    {
        for (const Wallet& wallet : Wallets)
            wallet.Save();
    }

    void WalletsFacade::Load()
    {
        for (Wallet& wallet : Wallets)
            wallet.Load();
    }

    void WalletsFacade::AddRoundReward(int amount) { RoundReward().SetAmount(AddBalances(RoundReward().Amount(), amount)); }

    // With 50 earned offline and a balance of 200, the player ends at 250 and the earnings at 0.
    void WalletsFacade::ConsumeOfflineEarnings() { OfflineEarnings().TransitAll(Player()); }

    // Calling this twice without ClearReward pays the reward twice: 100 with a reward of 20
    // becomes 120, then 140.
    void WalletsFacade::TransitRewardToPlayer() { Player().SetAmount(AddBalances(Player().Amount(), RoundReward().Amount())); }

    void WalletsFacade::ClearReward() { RoundReward().SetAmount(0); }
}
