// The next (or the same) level: requested on entry with the main screens hidden; the
// tap-to-start screen once the level is in place.
#pragma once

#include "currency/WalletsFacade.h"
#include "ecs/Filter.h"
#include "ecs/Systems.h"
#include "flow/states/GameStates.h"
#include "levels/spawner/LevelSpawnedSignal.h"

namespace Modules::Vardok::EventHandlers
{
    class OnNextLevelEnter final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<EventGroup::NextLevelState, EventGroup::StateEnter>>* _signal = nullptr;
        Ecs::Filter<Ecs::Inc<LevelSpawner::LevelSpawnedSignal>>* _levelSpawned = nullptr;
        Ecs::Filter<Ecs::Inc<EventGroup::NextLevelState>>* _nextLevel = nullptr;
        Ecs::World* _world = nullptr;
        Currency::WalletsFacade* _wallets = nullptr;

    public:
        void Inject(Ecs::Injector& in) override { in(_signal, _levelSpawned, _nextLevel, _world, _wallets); }
        // Level ready first, then the entry: when both happen in one frame the tap-to-start
        // request precedes the hide-all one.
        void Run() override;
    };
}
