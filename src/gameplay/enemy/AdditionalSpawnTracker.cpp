// Wave tracking: thresholds, start points and the teleporting arrival of each wave's enemies.
#include "gameplay/enemy/AdditionalSpawnTracker.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/enemy/EnemyTemplate.h"

namespace Modules::Vardok::Enemy::Systems
{
    bool AdditionalSpawnTracker::IsAllActivated()
    {
        for (int i : *_spawn)
        {
            const Components::AdditionalSpawn& spawn = _spawn->Get1(i);
            const int waves = spawn.Config ? static_cast<int>(spawn.Config->SpawnConfigs.size()) : 0;
            if (spawn.SpawnConfigIndex >= waves)
            {
                _spawn->GetEntity(i).Del<Components::AdditionalSpawn>();
                return true;
            }
        }
        return false;
    }

    void AdditionalSpawnTracker::Run()
    {
        if (!_levelSpawned->IsEmpty())
            _currentConfig.reset();
        if (_gameplay->IsEmpty() || _spawn->IsEmpty() || IsAllActivated())
            return;
        if (!_currentConfig)
        {
            // With several spawners the last one's next wave is the one waited for.
            for (int i : *_spawn)
            {
                const Components::AdditionalSpawn& spawn = _spawn->Get1(i);
                _currentConfig = spawn.Config->SpawnConfigs[static_cast<std::size_t>(spawn.SpawnConfigIndex)];
            }
        }
        if (_currentConfig->AtThisSpawn < _unit->Count() || _navmesh->IsEmpty())
            return;
        SpawnWave(_navmesh->Get1(0));
    }

    void AdditionalSpawnTracker::SpawnWave(const Vardok::Components::NavMeshData& navmesh)
    {
        for (int i : *_unit)
            _averagePoints += _unit->Get2(i).Points;
        // With no unit in play this is a division by zero, and its float result is used as it is.
        _averagePoints /= static_cast<float>(_unit->Count());

        // The enemies come from the first spawner, which is also the one that advances.
        const Ecs::Entity spawner = _spawn->GetEntity(0);
        const std::shared_ptr<Data::AdditionalSpawnConfig> config = _spawn->Get1(0).Config;
        for (int n = 0; n < _currentConfig->ToSpawn; ++n)
            SpawnEnemy(*config, navmesh.GetRandomNavMeshLocation());
        spawner.Get<Components::AdditionalSpawn>().SpawnConfigIndex += 1;
        _currentConfig.reset();
    }

    void AdditionalSpawnTracker::SpawnEnemy(const Data::AdditionalSpawnConfig& config, const glm::vec3& position)
    {
        const Engine::Ptr<Engine::GameObject> object = Engine::AssetDatabase::Current().Instantiate(
            config.EnemyTemplateRef, Engine::SceneManager::Current().ActiveScene(), position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (!object)
            return;
        auto* enemy = object->GetComponent<EntityTemplates::EnemyTemplate>();
        if (!enemy)
        {
            Engine::Log::Error(config.Path() + ": /EnemyTemplateRef: \"" + config.EnemyTemplateRef->Path() +
                               "\" has no EnemyTemplate on its root; no enemy is spawned");
            Engine::Destroy(object);
            return;
        }
        if (enemy->UI)
            for (int p : *_player)
                enemy->UI->GetTransform().LocalScale = glm::vec3(_player->Get2(p).Scale);
        const Ecs::Entity entity = _world->NewEntity();
        // Out of play until the teleport sequence is over.
        _world->Get<Vardok::Components::IgnoreTag>(entity);
        enemy->SetCustomStartPoints(_averagePoints);
        // Without an animator (logged by the spawn step) there is no teleport: the enemy
        // stays visible and is in play at once.
        const bool teleports = static_cast<bool>(enemy->Animator());
        if (teleports)
            enemy->Animator()->Teleport(*object, entity);
        // Spawn removes the template from the object; the object itself stays.
        enemy->Spawn(entity, *_world);
        if (teleports)
            object->SetActive(false);
        else
            entity.Del<Vardok::Components::IgnoreTag>();
    }
}
