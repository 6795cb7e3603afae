// Loads in progress first, then a new request: a load started in frame N is looked at from N+1.
#include "levels/spawner/AddressableLevelSpawner.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/scene/SceneManager.h"
#include "levels/spawner/LevelViewElements.h"
#include "view/hub/ObjectView.h"

namespace Modules::LevelSpawner
{
    // The presence flag asks the member, since the parameter has been moved from by then;
    // _loadingView must therefore be declared before _loadingViewPresents, as members are
    // initialised in declaration order.
    AddressableLevelSpawner::AddressableLevelSpawner(std::shared_ptr<LevelsCollection> levelsCollection,
                                                     Engine::Ptr<LevelLoadingView> view)
        : _loadingView(std::move(view)), _levelsCollection(std::move(levelsCollection)), _loadingViewPresents(_loadingView.Alive())
    {
    }

    std::string AddressableLevelSpawner::FailedMessage(const std::string& address)
    {
        return FailedMessagePrefix + address + "</color>\nLOOK AT: " + FailedArticle + " \n\n";
    }

    void AddressableLevelSpawner::Run()
    {
        for (int i : *_currentAsset)
        {
            AddressableLevelAsset& asset = _currentAsset->Get1(i);
            TemplateLoadOperation* load = asset.Handle.get();
            // A missing handle counts as a failed load and is tested first, before Status is
            // asked.
            if (!load || load->Status() == AsyncOperationStatus::Failed)
            {
                Engine::Log::Error(FailedMessage(asset.TargetAddres));
                continue;
            }
            const float elapsed = _time->Time - asset.StartTime;
            // A load that finishes early still waits until the minimum loading time has passed.
            if (load->IsDone() && elapsed > MinLoadingTime)
            {
                Spawn(asset, _currentAsset->GetEntity(i));
                continue;
            }
            if (LevelLoadingView* view = View())
            {
                // The smaller of the true progress and a ramp over the minimum loading time.
                const float ramp = elapsed / MinLoadingTime;
                const float loaded = load->PercentComplete();
                // With ramp 0.5, an unfinished load at 0.3 shows 0.3 and one at 0.8 shows 0.5. A
                // finished load shows the ramp, which cannot pass 1 here because it would have
                // been spawned above.
                view->RecordProgress(!load->IsDone() && loaded < ramp ? loaded : ramp);
            }
        }

        if (_signal->IsEmpty())
            return;
        // Earlier loads are tagged before StartLoad creates the new asset entity, so the new one
        // cannot be among them.
        for (int i : *_prevAsset)
            _world->Get<CleanEntityTag>(_prevAsset->GetEntity(i));
        // When several requests are waiting, only the last one in the filter is loaded.
        StartLoad(_signal->Get1(_signal->Count() - 1).LevelID);
    }

    void AddressableLevelSpawner::Spawn(AddressableLevelAsset& asset, Ecs::Entity assetEntity)
    {
        Engine::Ptr<Engine::GameObject> copy =
            Engine::AssetDatabase::Current().Instantiate(asset.Handle->Result(), Engine::SceneManager::Current().ActiveScene());
        // Leaving here comes before any tagging, so a failed copy raises no LevelSpawnedSignal and
        // leaves the present level entities as they are.
        if (!copy)
        {
            Engine::Log::Error(FailedMessage(asset.TargetAddres));
            return;
        }
        // The elements are gathered before any of them spawns, as spawning may change the objects
        // being searched.
        const auto elements = CollectViewElements(*copy);
        // The old level kept playing while this one loaded (a crushed passer-by, an effect):
        // what it made meanwhile goes with it.
        for (int i : *_levelEntity)
            _world->Get<CleanEntityTag>(_levelEntity->GetEntity(i));

        // New level entities are made only after the loop above, which could otherwise tag them
        // for cleaning along with the old level.
        const Ecs::Entity root = _world->NewEntity();
        ViewHub::ObjectView& view = _world->Get<ViewHub::ObjectView>(root);
        view.SceneObject = copy;
        view.Transform = &copy->GetTransform();
        _world->Get<LevelEntityTag>(root);

        for (const auto& element : elements)
        {
            // An element may have gone while an earlier one spawned, so each pointer is tested
            // again.
            if (!element)
                continue;
            const Ecs::Entity entity = _world->NewEntity();
            // The tag is set before Spawn, so the entity already counts as part of the level while
            // the element fills it.
            _world->Get<LevelEntityTag>(entity);
            element->Spawn(entity, *_world);
        }

        // Both go on the entity of the load, not on the level root, so the signal sits beside the
        // AddressableLevelAsset with its LevelID.
        _world->Get<AssetSpawnedTag>(assetEntity);
        _world->Get<LevelSpawnedSignal>(assetEntity);
        if (LevelLoadingView* loadingView = View())
            loadingView->Hide();
        Engine::Trace::Event("level_spawned", {{"level", asset.LevelID}, {"address", asset.TargetAddres}});
    }

    void AddressableLevelSpawner::StartLoad(int levelId)
    {
        const Ecs::Entity entity = _world->NewEntity();
        AddressableLevelAsset& asset = _world->Get<AddressableLevelAsset>(entity);
        asset.LevelID = levelId;
        // Without a collection the address is empty, and the load is still started.
        asset.TargetAddres = _levelsCollection ? _levelsCollection->Get(levelId) : std::string();
        asset.Handle = AddressableLoader::Current().LoadAssetAsync(asset.TargetAddres);
        asset.StartTime = _time->Time;

        // The old level is tagged as soon as its successor is requested; Spawn repeats this for
        // entities made during the load.
        for (int i : *_levelEntity)
            _world->Get<CleanEntityTag>(_levelEntity->GetEntity(i));
        if (LevelLoadingView* view = View())
            view->Show();
    }
}
