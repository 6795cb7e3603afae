// The additive level change: wait, clear, unload, load, bind.
#include "levels/additive/AdditiveSceneLoadSpawner.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "levels/spawner/LevelViewElements.h"

namespace Modules::LevelSpawner::AdditiveSceneMode
{
    // Changes levels by additive scene loading, as a state machine advanced once per run over
    // AdditiveSceneLoadOperation entities. A spawn signal creates an operation, which waits out
    // ClearDelay, destroys the old level's entities, unloads the old scene and loads the target;
    // Finish then binds the new scene's view elements to entities. lastLoadedScene carries the
    // scene name from one change to the next. The scene active at construction is remembered as
    // the initial one, so the spawner has to be built while the main scene is active.
    AdditiveSceneLoadSpawner::AdditiveSceneLoadSpawner(std::shared_ptr<AdditiveSceneModeSpawnConfig> config,
                                                       Engine::Ptr<LevelLoadingView> view)
        : _config(std::move(config)),
          _loadingView(std::move(view)),
          _loadingViewPresents(_loadingView.Alive()),
          _sceneSwitchMode(_config ? _config->SwitchMode : SceneSwitchMode::KeepMainSceneAsActive),
          initialScene(&Engine::SceneManager::Current().ActiveScene())
    {
    }

    void AdditiveSceneLoadSpawner::Run()
    {
        // Running operations advance before new requests are taken, so a new operation is first
        // handled in the next run.
        HandleLoadingOp();
        for (int i : *_signal)
            StartLevelSpawn(_signal->Get1(i).LevelID);
    }

    void AdditiveSceneLoadSpawner::StartLevelSpawn(int level)
    {
        const Ecs::Entity entity = _world->NewEntity();
        AdditiveSceneLoadOperation& op = _world->Get<AdditiveSceneLoadOperation>(entity);
        // The scene name is resolved once here and kept in the operation, so later steps do not
        // ask the config again.
        op.TargetSceneName = _config ? _config->GetWithShuffle(level) : std::string();
        op.StartTime = _time->Time;
        op.LevelID = level;
        if (LevelLoadingView* view = View())
            view->Show();
    }

    std::shared_ptr<Engine::SceneOperation> AdditiveSceneLoadSpawner::LoadTargetScene(const std::string& sceneName) const
    {
        return Engine::SceneManager::Current().LoadSceneAdditiveAsync(sceneName);
    }

    void AdditiveSceneLoadSpawner::HandleLoadingOp()
    {
        Engine::SceneManager& scenes = Engine::SceneManager::Current();
        for (int i : *_op)
        {
            AdditiveSceneLoadOperation& op = _op->Get1(i);
            const float elapsed = _time->Time - op.StartTime;
            if (!op.EntitiesCleared)
            {
                if (elapsed <= ClearDelay)
                {
                    ReportProgress(std::min(elapsed, ClearDelay));
                    continue;
                }
                for (int e : *_levelEntities)
                    _levelEntities->GetEntity(e).Destroy();
                op.EntitiesCleared = true;
                // The first change, or one after a failed load, has no scene to unload and goes
                // straight to loading.
                if (!lastLoadedScene.empty())
                    op.CurrentOp = scenes.UnloadSceneAsync(lastLoadedScene);
                else
                {
                    op.IsPrevSceneUnloaded = true;
                    op.CurrentOp = LoadTargetScene(op.TargetSceneName);
                }
                // Gives the active role back to the main scene while the level scene is being
                // replaced; Finish hands it to the new one.
                if (_sceneSwitchMode == SceneSwitchMode::SetLevelSceneAsActive)
                    if (Engine::Scene* main = InitialScene())
                        scenes.SetActiveScene(*main);
                continue;
            }
            if (!op.IsPrevSceneUnloaded)
            {
                if (op.CurrentOp->IsDone())
                {
                    op.IsPrevSceneUnloaded = true;
                    op.CurrentOp = LoadTargetScene(op.TargetSceneName);
                    continue;
                }
                // Unloading covers 0.2 to 0.5 of the bar and loading 0.5 to 1: a half-done unload
                // reports 0.35, a half-done load 0.75.
                ReportProgress(op.CurrentOp->Progress() * 0.3f + 0.2f);
                continue;
            }
            if (!op.CurrentOp->IsDone())
            {
                ReportProgress(op.CurrentOp->Progress() * 0.5f + 0.5f);
                continue;
            }
            Finish(op, _op->GetEntity(i));
        }
    }

    void AdditiveSceneLoadSpawner::Finish(AdditiveSceneLoadOperation& op, Ecs::Entity entity)
    {
        // The previous scene is gone either way; a failed load leaves no level scene.
        lastLoadedScene.clear();
        // On failure no LevelSpawnedSignal is raised and lastLoadedScene stays cleared, so the
        // next request does not try to unload a scene that never loaded.
        if (!op.CurrentOp->Succeeded())
        {
            Engine::Log::Error("<color=darkblue>LevelSpawner:</color> additive level scene '" + op.TargetSceneName +
                               "' could not be loaded (level " + std::to_string(op.LevelID) + "); the request is dropped");
            entity.Destroy();
            return;
        }
        lastLoadedScene = op.TargetSceneName;
        _world->Get<LevelSpawnedSignal>(_world->NewEntity());
        // Copied because op lives on the entity destroyed just below; the reference must not be
        // used after that.
        const int level = op.LevelID;
        const std::string sceneName = op.TargetSceneName;
        entity.Destroy();
        InitializeObjectsOnLastLoadedScene();
        if (LevelLoadingView* view = View())
            view->Hide();
        Engine::SceneManager& scenes = Engine::SceneManager::Current();
        // Done after the objects are bound, and only in this mode; otherwise the active scene is
        // left alone.
        if (_sceneSwitchMode == SceneSwitchMode::SetLevelSceneAsActive)
            scenes.SetActiveScene(scenes.GetSceneAt(scenes.SceneCount() - 1));
        Engine::Trace::Event("level_spawned", {{"level", level}, {"address", sceneName}});
    }

    void AdditiveSceneLoadSpawner::InitializeObjectsOnLastLoadedScene()
    {
        Engine::SceneManager& scenes = Engine::SceneManager::Current();
        // Takes the last scene in the list as the one just loaded, so nothing else may add a scene
        // between the end of the load and this call.
        const Engine::Scene& scene = scenes.GetSceneAt(scenes.SceneCount() - 1);
        for (const Engine::Ptr<Engine::GameObject>& root : scene.RootObjects())
        {
            if (!root)
                continue;
            for (const auto& element : CollectViewElements(*root))
            {
                if (!element)
                    continue;
                // Each view element gets an entity of its own, tagged as part of the level once
                // Spawn has run.
                const Ecs::Entity entity = _world->NewEntity();
                element->Spawn(entity, *_world);
                _world->Get<LevelEntityTag>(entity);
            }
        }
    }

    void AdditiveSceneLoadSpawner::ReportProgress(float progress) const
    {
        if (LevelLoadingView* view = View())
            view->RecordProgress(progress);
    }

    Engine::Scene* AdditiveSceneLoadSpawner::InitialScene() const
    {
        Engine::SceneManager& scenes = Engine::SceneManager::Current();
        // Compares addresses only and does not read through initialScene, since that scene may
        // have been unloaded by now; null tells the caller to leave the active scene as it is.
        for (int i = 0; i < scenes.SceneCount(); ++i)
            if (&scenes.GetSceneAt(i) == initialScene)
                return initialScene;
        return nullptr;
    }
}
