// A level root's reward onto its entity.
#include "levels/reward/LevelRewardTemplate.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "levels/reward/LevelReward.h"

namespace Modules::LevelSpawner
{
    void LevelRewardTemplate::OnSpawn(Ecs::Entity entity, Ecs::World& world)
    {
        // The correction works on a copy, so the authored field keeps its value.
        int amount = _reward;
        if (amount < 0)
        {
            Engine::Log::Error("LevelRewardTemplate on \"" + Owner().Name() + "\": \"_reward\" is " + std::to_string(amount) +
                               "; a level pays no negative reward, taking 0");
            amount = 0;
        }
        // This is written for an amount of 0 too, so the entity carries a LevelReward even when
        // the level pays nothing.
        world.Get<LevelReward>(entity).Amount = amount;
    }
}
