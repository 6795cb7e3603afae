// Group layout of the level spawner.
#include "levels/spawner/LevelSpawnerProvider.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "levels/additive/AdditiveSceneLoadSpawner.h"
#include "levels/spawner/AddressableLevelSpawner.h"
#include "levels/spawner/LevelSpawnedSignal.h"
#include "levels/spawner/SpawnedLevelCleanupSystem.h"

namespace Modules::LevelSpawner
{
    // Builds the spawner's system group for the configured mode. The catalogue is initialised
    // before the spawner that receives it is created; a missing one is logged and the group is
    // still built.
    std::unique_ptr<Ecs::Systems> LevelSpawnerProvider::GetSystems(Ecs::World& world, Ecs::Systems&, Ecs::Systems&)
    {
        auto group = std::make_unique<Ecs::Systems>(world, GroupName);
        InitSpawnerConfigByMode(_spawnerMode);
        group->OneFrame<LevelSpawnedSignal>();
        group->Add(GetSystemsByMode(_spawnerMode));
        // Comes after the spawner, which would otherwise find its request already removed.
        group->OneFrame<SpawnLevelSignal>();
        // Has to follow the spawner to see an announcement raised in this run: the head of the
        // next run removes it, so ahead of the spawner the cleanup would miss it.
        group->Add<SpawnedLevelCleanupSystem>();
        return group;
    }

    std::unique_ptr<Ecs::ISystem> LevelSpawnerProvider::GetSystemsByMode(LevelSpawnerMode mode)
    {
        // A value other than sceneAdditive gets the addressable spawner. InitSpawnerConfigByMode
        // makes the same test, so the catalogue initialised is the one the spawner receives.
        if (mode == LevelSpawnerMode::sceneAdditive)
            return std::make_unique<AdditiveSceneMode::AdditiveSceneLoadSpawner>(_additiveSceneSpawnerConfig, _levelLoadingView);
        return std::make_unique<AddressableLevelSpawner>(_levels, _levelLoadingView);
    }

    void LevelSpawnerProvider::InitSpawnerConfigByMode(LevelSpawnerMode mode)
    {
        if (mode == LevelSpawnerMode::sceneAdditive)
        {
            if (_additiveSceneSpawnerConfig)
                _additiveSceneSpawnerConfig->Init();
            else
                ReportMissing("_additiveSceneSpawnerConfig", "additive scene configuration");
            return;
        }
        if (_levels)
            _levels->Init();
        else
            ReportMissing("_levels", "level catalogue");
    }

    void LevelSpawnerProvider::ReportMissing(const char* field, const char* what) const
    {
        Engine::Log::Error(std::string("<color=darkblue>LevelSpawner:</color> LevelSpawnerProvider on ") + Owner().Name() + ": " +
                           field + " names no " + what + "; no level can be loaded");
    }
}
