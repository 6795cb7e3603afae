// The round's reward is the reward of the level being played: put into the round reward
// wallet when the level arrives (entering the next level has emptied it), paid to the
// player on completion and dropped on a failure.
#pragma once

#include "currency/WalletsFacade.h"
#include "ecs/Filter.h"
#include "ecs/Systems.h"
#include "levels/reward/LevelReward.h"
#include "levels/spawner/LevelSpawnedSignal.h"

namespace Modules::Vardok::EventHandlers
{
    class LevelRewardSystem final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<LevelSpawner::LevelSpawnedSignal>>* _levelSpawned = nullptr;
        Ecs::Filter<Ecs::Inc<LevelSpawner::LevelReward>>* _reward = nullptr;
        Currency::WalletsFacade* _wallets = nullptr;

    public:
        void Inject(Ecs::Injector& in) override { in(_levelSpawned, _reward, _wallets); }
        // Each reward is granted once: its component goes when it has been added.
        void Run() override;
    };
}
