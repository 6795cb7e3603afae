// Granting the reward of a level that has just arrived.
#include "flow/handlers/LevelRewardSystem.h"

#include "flow/handlers/MissingWallets.h"

namespace Modules::Vardok::EventHandlers
{
    // Acts only in a frame that holds both a spawn signal and a reward, adding each Amount to the
    // round wallet.
    void LevelRewardSystem::Run()
    {
        if (_levelSpawned->IsEmpty() || _reward->IsEmpty())
            return;
        // This return leaves the LevelReward components in place, because only the loop below
        // removes them.
        if (!_wallets)
        {
            LogMissingWallets("LevelRewardSystem", "putting the level's reward at stake");
            return;
        }
        for (int i : *_reward)
        {
            _wallets->AddRoundReward(_reward->Get1(i).Amount);
            _reward->GetEntity(i).Del<LevelSpawner::LevelReward>();
        }
    }
}
