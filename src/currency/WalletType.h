// The wallets of the set; each value is also the wallet's index and its storage id.
#pragma once

#include <cstdint>

namespace Modules::Currency
{
    enum class WalletType : std::int32_t
    {
        Player = 0,           // the player's balance
        RoundReward = 1,      // reward collected in the current level
        OfflineEarnings = 2,  // earnings waiting to be collected
    };
}
