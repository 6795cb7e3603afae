// The level spawning module's contribution to the main pipeline: the group "LevelSpawner",
// in either mode (an addressable level template or an additive level scene):
//   remove LevelSpawnedSignal, the spawner of the mode, remove SpawnLevelSignal,
//   SpawnedLevelCleanupSystem.
// Both signals therefore live inside the group: a request is consumed by the spawner of the
// same run, and every other system sees an announcement exactly once.
//
// Authored fields: "_spawnerMode" (0 addresable, 1 sceneAdditive), "_additiveSceneSpawnerConfig"
// (an AdditiveSceneModeSpawnConfig), "_levels" (a LevelsCollection), "_levelLoadingView"
// (a LevelLoadingView component in the scene; may be absent).
#pragma once

#include <memory>

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "levels/additive/AdditiveSceneModeSpawnConfig.h"
#include "levels/catalogue/LevelsCollection.h"
#include "levels/spawner/LevelLoadingView.h"
#include "root/ecs/ISystemsProvider.h"

namespace Modules::LevelSpawner
{
    class LevelSpawnerProvider final : public Engine::Component, public Root::ECS::ISystemsProvider
    {
    public:
        static constexpr const char* GroupName = "LevelSpawner";

        enum class LevelSpawnerMode : int
        {
            addresable = 0,
            sceneAdditive = 1
        };

        LevelSpawnerMode _spawnerMode = LevelSpawnerMode::addresable;
        std::shared_ptr<AdditiveSceneMode::AdditiveSceneModeSpawnConfig> _additiveSceneSpawnerConfig;
        std::shared_ptr<LevelsCollection> _levels;
        Engine::Ptr<LevelLoadingView> _levelLoadingView;

        // The end-frame and main groups are not used. A missing catalogue for the mode is logged.
        std::unique_ptr<Ecs::Systems> GetSystems(Ecs::World& world, Ecs::Systems& endFrame, Ecs::Systems& ecsSystems) override;
        // The spawner system of a mode.
        [[nodiscard]] std::unique_ptr<Ecs::ISystem> GetSystemsByMode(LevelSpawnerMode mode);
        // Initialises the catalogue the mode reads.
        void InitSpawnerConfigByMode(LevelSpawnerMode mode);

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("_spawnerMode", _spawnerMode);
            v.Field("_additiveSceneSpawnerConfig", _additiveSceneSpawnerConfig);
            v.Field("_levels", _levels);
            v.Field("_levelLoadingView", _levelLoadingView);
        }
        [[nodiscard]] const char* TypeName() const override { return "LevelSpawnerProvider"; }

    private:
        void ReportMissing(const char* field, const char* what) const;
    };
}
