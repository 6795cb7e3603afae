// Turning a level root into the level's wave spawner.
#include "gameplay/enemy/LevelWithAdditionalSpawnerTemplate.h"

#include "engine/core/Log.h"
#include "gameplay/enemy/AdditionalSpawn.h"

namespace Modules::Vardok::Enemy::EntityTemplates
{
    // Makes the level root's entity a wave spawner by giving it an AdditionalSpawn that holds the
    // authored config and starts at 0. Without a config it returns before world.Get, so the
    // component is not added.
    void LevelWithAdditionalSpawnerTemplate::OnSpawn(Ecs::Entity entity, Ecs::World& world)
    {
        if (!_spawnConfig)
        {
            Engine::Log::Error("LevelWithAdditionalSpawnerTemplate on \"" + Owner().Name() +
                               "\": no \"_spawnConfig\"; the level has no later waves");
            return;
        }
        world.Get<Components::AdditionalSpawn>(entity) = {_spawnConfig, 0};
    }
}
