// Loads the level of a SpawnLevelSignal as a scene of its own next to the main scene: after
// 0.2 s the previous level's entities go and its scene is unloaded, then the target scene is
// loaded additively, its view elements are bound to level entities and LevelSpawnedSignal is
// raised on an entity of its own. A scene that cannot be loaded is logged and the request
// dropped; the loading view then stays shown and the game waits for the next request.
#pragma once

#include <string>

#include "ecs/Ecs.h"
#include "engine/scene/Ptr.h"
#include "engine/scene/Scene.h"
#include "levels/spawner/LevelEntityTag.h"
#include "levels/additive/AdditiveSceneLoadOperation.h"
#include "levels/additive/AdditiveSceneModeSpawnConfig.h"
#include "levels/spawner/LevelLoadingView.h"
#include "levels/spawner/LevelSpawnedSignal.h"
#include "root/time/TimeService.h"

namespace Modules::LevelSpawner::AdditiveSceneMode
{
    class AdditiveSceneLoadSpawner final : public Ecs::IRunSystem
    {
    public:
        // The previous level stays this long after the request.
        static constexpr float ClearDelay = 0.2f;

        // The active scene now is taken as the main scene. Both arguments may be absent:
        // without a configuration every request names "" (and fails, logged).
        AdditiveSceneLoadSpawner(std::shared_ptr<AdditiveSceneModeSpawnConfig> config, Engine::Ptr<LevelLoadingView> view);

        void Inject(Ecs::Injector& in) override { in(_world, _signal, _op, _levelEntities, _time); }
        void Run() override;

    private:
        void HandleLoadingOp();
        void StartLevelSpawn(int level);
        [[nodiscard]] std::shared_ptr<Engine::SceneOperation> LoadTargetScene(const std::string& sceneName) const;
        void InitializeObjectsOnLastLoadedScene();

        void Finish(AdditiveSceneLoadOperation& op, Ecs::Entity entity);
        void ReportProgress(float progress) const;
        // The main scene, when it is still loaded.
        [[nodiscard]] Engine::Scene* InitialScene() const;
        [[nodiscard]] LevelLoadingView* View() const { return _loadingViewPresents ? _loadingView.Get() : nullptr; }

        Ecs::Filter<Ecs::Inc<SpawnLevelSignal>>* _signal = nullptr;
        Ecs::Filter<Ecs::Inc<AdditiveSceneLoadOperation>>* _op = nullptr;
        Ecs::Filter<Ecs::Inc<LevelEntityTag>>* _levelEntities = nullptr;
        Utils::TimeService* _time = nullptr;
        Ecs::World* _world = nullptr;
        std::shared_ptr<AdditiveSceneModeSpawnConfig> _config;
        Engine::Ptr<LevelLoadingView> _loadingView;
        bool _loadingViewPresents;
        SceneSwitchMode _sceneSwitchMode;
        std::string lastLoadedScene;
        Engine::Scene* initialScene;
    };
}
