// Scene loading (replacing and additive), survivors, and the component frame step.
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/HookScope.h"
#include "engine/scene/SceneChanges.h"

namespace Engine
{
    namespace
    {
        // Not owned. The destructor clears it if it names the manager being destroyed.
        SceneManager* current = nullptr;

        // "scenes/Level1.json" gives "Level1".
        std::string SceneNameOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }
    }

    SceneManager& SceneManager::Current()
    {
        // Built on the first call even when a current manager is set, and bound to the
        // AssetDatabase that is current at that moment.
        static SceneManager fallback(AssetDatabase::Current());
        return current ? *current : fallback;
    }

    void SceneManager::SetCurrent(SceneManager* scenes) { current = scenes; }

    SceneManager::SceneManager(AssetDatabase& assets)
        : _assets(assets), _persistent(std::make_unique<Scene>("DontDestroyOnLoad"))
    {
        // There is a scene from the start, and AdvanceAsync refuses to unload the last one, so
        // _active has something to point at.
        _scenes.push_back(std::make_unique<Scene>("Untitled"));
        _active = _scenes.front().get();
    }

    // Loaded scenes go first (their hooks may still reach survivors), then the survivors.
    SceneManager::~SceneManager()
    {
        if (current == this)
            current = nullptr;
        // Destroy hooks may ask for the active scene while the others go; the persistent one is
        // freed last.
        _active = _persistent.get();
        for (auto& scene : _scenes)
            scene.reset();
        _persistent.reset();
    }

    void SceneManager::SetBuildList(std::vector<std::string> scenePaths) { _buildList = std::move(scenePaths); }

    bool SceneManager::LoadBuildList(const std::string& assetPath)
    {
        std::unique_ptr<nlohmann::json> list = _assets.ReadJson(assetPath);
        if (!list)
            return false;
        // Each element is checked first because the conversion below throws on one that is not a
        // string. An empty array passes and gives an empty build list.
        if (!list->is_array() || !std::all_of(list->begin(), list->end(), [](const auto& e) { return e.is_string(); }))
        {
            Log::Error(assetPath + ": expected an array of scene asset paths, got " + DescribeJson(*list));
            return false;
        }
        SetBuildList(list->get<std::vector<std::string>>());
        return true;
    }

    SceneManager::Pending SceneManager::Resolve(const std::string& nameOrPath) const
    {
        // With "scenes/Menu.json" and "scenes/Level1.json" in the build list, "Level1" has no
        // slash, is compared with the file stems and gives index 1. "Extra" matches nothing and
        // becomes "scenes/Extra.json" with index -1. If two entries share a stem, the earlier one
        // wins.
        const bool isPath = nameOrPath.find('/') != std::string::npos || nameOrPath.ends_with(".json");
        for (std::size_t i = 0; i < _buildList.size(); ++i)
            if (isPath ? _buildList[i] == nameOrPath : SceneNameOf(_buildList[i]) == nameOrPath)
                return {_buildList[i], static_cast<int>(i)};
        return {isPath ? nameOrPath : "scenes/" + nameOrPath + ".json", -1};
    }

    void SceneManager::LoadScene(int buildIndex)
    {
        if (buildIndex < 0 || buildIndex >= static_cast<int>(_buildList.size()))
        {
            Log::Error("LoadScene: build index " + std::to_string(buildIndex) + " is outside the build list (" +
                       std::to_string(_buildList.size()) + " scenes)");
            return;
        }
        // Only recorded here; ApplyPending does the load, so a component may ask for one without
        // its scene going away during the call. A later request before then replaces this one.
        _pendingLoad = Pending{_buildList[static_cast<std::size_t>(buildIndex)], buildIndex};
    }

    void SceneManager::LoadScene(const std::string& nameOrPath) { _pendingLoad = Resolve(nameOrPath); }

    std::shared_ptr<SceneOperation> SceneManager::LoadSceneAdditiveAsync(const std::string& nameOrPath)
    {
        const Pending target = Resolve(nameOrPath);
        auto operation = std::make_shared<SceneOperation>(SceneNameOf(target.Path));
        // Nothing is read yet: AdvanceAsync reads the asset in one step and fills the scene in a
        // later one.
        _loads.push_back({operation, target, nullptr});
        return operation;
    }

    std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(const std::string& name)
    {
        auto operation = std::make_shared<SceneOperation>(name);
        // The name is not checked until AdvanceAsync looks for the scene.
        _unloads.push_back(operation);
        return operation;
    }

    Scene* SceneManager::FindScene(const std::string& name) const
    {
        for (const auto& scene : _scenes)
            if (scene->Name() == name)
                return scene.get();
        return nullptr;
    }

    void SceneManager::SetActiveScene(Scene& scene)
    {
        // Compared by address. The persistent scene is not in _scenes, so it is refused as well.
        if (std::none_of(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == &scene; }))
        {
            Log::Error("SetActiveScene: '" + scene.Name() + "' is not a loaded scene");
            return;
        }
        _active = &scene;
    }

    Scene& SceneManager::AddScene(const Pending& target)
    {
        // The scene is listed before it is filled, so code run by the loading can find it by name.
        // The returned reference survives growth of the vector, which moves only the owning
        // pointers.
        _scenes.push_back(std::make_unique<Scene>(SceneNameOf(target.Path), target.BuildIndex, target.Path));
        return *_scenes.back();
    }

    void SceneManager::Populate(Scene& scene, const SceneAsset& asset)
    {
        _assets.Populate(asset, scene);
        SceneLoaded.Notify(scene);
    }

    void SceneManager::ApplyPending()
    {
        if (_pendingLoad)
        {
            // Copied and cleared before the load, so that a LoadScene called from a hook during it
            // is kept for the next step and not wiped.
            const Pending request = *_pendingLoad;
            _pendingLoad.reset();
            ApplySingleLoad(request);
        }
        AdvanceAsync();
    }

    void SceneManager::ApplySingleLoad(const Pending& request)
    {
        std::shared_ptr<SceneAsset> asset = _assets.LoadScene(request.Path);
        if (!asset)
            return;  // the loader logged why; the current scenes stay
        // Survivors move with their whole subtree and without any hooks. RootObjects gives a
        // snapshot, which the loop needs because ReleaseRoot erases from the list.
        for (const auto& scene : _scenes)
            for (const Ptr<GameObject>& root : scene->RootObjects())
                if (root->SurvivesSceneLoad())
                    _persistent->AdoptRoot(scene->ReleaseRoot(*root));

        // The new (still empty) scene is active while the old ones are torn down, so that
        // destroy hooks never see a dangling active scene.
        std::vector<std::unique_ptr<Scene>> old = std::move(_scenes);
        _scenes.clear();
        _active = &AddScene(request);
        {
            // One scope covers all the old scenes, so a hook in one can still test objects of
            // another. It closes before Populate, and unless an outer scope is open, the old
            // objects are freed before new ones are made.
            HookScope hooks;
            for (auto& scene : old)
                scene.reset();
        }
        Populate(*_active, *asset);
    }

    void SceneManager::AdvanceAsync()
    {
        // Only the operations asked for before this step advance in it.
        const std::vector<std::shared_ptr<SceneOperation>> unloads = std::move(_unloads);
        _unloads.clear();
        for (const auto& operation : unloads)
        {
            // Searched anew for each operation, as earlier unloads and their hooks may have
            // changed the list.
            auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s->Name() == operation->SceneName(); });
            operation->_done = true;
            operation->_progress = 1.0f;
            // If A and B are the only scenes and both are to go in this step, A is unloaded and B
            // then stays as the last. B's operation ends done but not succeeded.
            if (it == _scenes.end() || _scenes.size() == 1)
            {
                Log::Error("UnloadSceneAsync: '" + operation->SceneName() +
                           (it == _scenes.end() ? "' is not a loaded scene" : "' is the only loaded scene; it stays"));
                continue;
            }
            // The scene leaves the list and stops being active before it is destroyed, so its
            // hooks reach it through neither.
            std::unique_ptr<Scene> scene = std::move(*it);
            _scenes.erase(it);
            if (_active == scene.get())
                _active = _scenes.front().get();
            scene.reset();
            operation->_succeeded = true;
        }

        // The count is fixed up front, so loads put back or added during the loop wait for the
        // next step. Two queued loads both read their assets in one step, reaching 0.5, and both
        // fill their scenes in the next.
        for (std::size_t n = _loads.size(); n > 0; --n)
        {
            AsyncLoad load = std::move(_loads.front());
            _loads.pop_front();
            SceneOperation& operation = *load.Operation;
            if (!load.Asset)
            {
                load.Asset = _assets.LoadScene(load.Target.Path);
                if (!load.Asset)
                {
                    operation._done = true;
                    operation._progress = 1.0f;
                    continue;
                }
                operation._progress = 0.5f;
                _loads.push_back(std::move(load));
                continue;
            }
            // The operation is marked done only after the scene is filled, so code running
            // meanwhile sees it unfinished. The active scene does not change.
            Populate(AddScene(load.Target), *load.Asset);
            operation._progress = 1.0f;
            operation._done = true;
            operation._succeeded = true;
        }
    }

    void SceneManager::CollectSteppedComponents(std::vector<Component*>& out) const
    {
        out.clear();
        // Persistent objects step before those of the loaded scenes, which follow in list order.
        _persistent->CollectSteppedComponents(out);
        for (const auto& scene : _scenes)
            scene->CollectSteppedComponents(out);
    }

    void SceneManager::StartAndUpdate()
    {
        // The scope keeps destroyed components' memory until the walk ends, so the raw
        // pointers stay safe to test; objects made meanwhile join in the next frame.
        HookScope hooks;
        std::vector<Component*>& components = _stepScratch;
        CollectSteppedComponents(components);
        // Read before any Start or Update runs, so that changes made by them show up as a
        // different count in LateUpdate.
        _walkedAt = SceneChanges::Count();
        _walkFresh = true;
        // Every Start due in this walk runs before the first Update. The tests are made per
        // component, at its turn, because an earlier Start may have destroyed or disabled a later
        // one.
        for (Component* c : components)
            if (c->IsAlive() && c->_created && !c->_started && c->IsActiveAndEnabled())
            {
                c->_started = true;
                c->Start();
            }
        for (Component* c : components)
            if (c->IsAlive() && c->_started && c->IsActiveAndEnabled())
                c->Update();
    }

    void SceneManager::LateUpdate()
    {
        HookScope hooks;
        std::vector<Component*>& components = _stepScratch;
        // The update's walk still holds every component a new walk would find started,
        // enabled and active, and nothing it holds was freed, unless the trees changed since.
        if (!_walkFresh || _walkedAt != SceneChanges::Count())
            CollectSteppedComponents(components);
        // A walk serves one LateUpdate; calling it again without an update in between collects
        // anew.
        _walkFresh = false;
        for (Component* c : components)
            if (c->IsAlive() && c->_started && c->IsActiveAndEnabled())
                c->LateUpdate();
    }

    void SceneManager::Step()
    {
        // Scenes are swapped before the component walks begin, so neither loop holds pointers into
        // a scene being torn down by a load.
        ApplyPending();
        StartAndUpdate();
        LateUpdate();
    }
}
