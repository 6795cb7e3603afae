// Starts a level's later enemy waves: when the fighting units in play fall to the next
// wave's threshold, the wave's enemies teleport in at random walkable points, starting with
// the running average of the fighters' points.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "ecs/Ecs.h"
#include "flow/states/GameStates.h"
#include "gameplay/enemy/AdditionalSpawn.h"
#include "levels/spawner/LevelSpawnedSignal.h"
#include "gameplay/enemy/NavMeshData.h"
#include "gameplay/progression/DestructionTags.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/progression/Unit.h"
#include "gameplay/unit/Player.h"

namespace Modules::Vardok::Enemy::Systems
{
    class AdditionalSpawnTracker final : public Ecs::IRunSystem
    {
        using UnitProgression = Progression::Components::Progression;

        Ecs::Filter<Ecs::Inc<LevelSpawner::LevelSpawnedSignal>>* _levelSpawned = nullptr;
        Ecs::Filter<Ecs::Inc<EventGroup::GamePlayState>>* _gameplay = nullptr;
        Ecs::Filter<Ecs::Inc<Components::AdditionalSpawn>>* _spawn = nullptr;
        // The fighting units in play: the player and the enemies not teleporting in.
        Ecs::Filter<Ecs::Inc<Unit::Components::Unit, UnitProgression>, Ecs::Exc<Vardok::Components::IgnoreTag>>* _unit = nullptr;
        Ecs::Filter<Ecs::Inc<Vardok::Components::NavMeshData>>* _navmesh = nullptr;
        Ecs::Filter<Ecs::Inc<Player::Components::Player, UnitProgression>>* _player = nullptr;
        Ecs::World* _world = nullptr;
        std::optional<Data::SpawnConfig> _currentConfig;  // the next wave, or none
        // Not cleared between waves or levels: each wave adds the fighters' points to the
        // previous value before averaging.
        float _averagePoints = 0.0f;

    public:
        void Inject(Ecs::Injector& in) override { in(_levelSpawned, _gameplay, _spawn, _unit, _navmesh, _player, _world); }
        // At most one wave starts per frame, only while playing.
        void Run() override;

        // Deletes the AdditionalSpawn of the first spawner (in filter order) whose waves have
        // all started and returns true; false when there is none.
        bool IsAllActivated();

    private:
        void SpawnWave(const Vardok::Components::NavMeshData& navmesh);
        void SpawnEnemy(const Data::AdditionalSpawnConfig& config, const glm::vec3& position);
    };
}
