// The loaded scenes and the per-frame step of their components.
//
// Build list: index -> scene asset path (0 the initialisation scene, 1 the game scene).
// LoadScene replaces every loaded scene; the request is applied at the start of the next
// frame step (ApplyPending), never in the middle of a component walk. Root objects marked
// DontDestroyOnLoad move into the persistent scene first and survive.
// Additive loads take two frame steps: the first reads the scene file (Progress 0.5), the
// second builds its objects (Progress 1, done). An unload takes one step.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Listeners.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneOperation.h"

namespace Engine
{
    class AssetDatabase;
    class SceneAsset;

    class SceneManager
    {
    public:
        explicit SceneManager(AssetDatabase& assets);

        // The scene manager engine and game code reach: the one made current, else a
        // process-wide default loading through AssetDatabase::Current().
        [[nodiscard]] static SceneManager& Current();
        // nullptr goes back to the default one.
        // @warning A manager resets this when destroyed while current; keep it alive meanwhile.
        static void SetCurrent(SceneManager* scenes);
        ~SceneManager();
        SceneManager(const SceneManager&) = delete;
        SceneManager& operator=(const SceneManager&) = delete;

        void SetBuildList(std::vector<std::string> scenePaths);
        // Reads a JSON array of scene asset paths; false (logged) when unreadable.
        bool LoadBuildList(const std::string& assetPath = "scenes/build.json");
        [[nodiscard]] const std::vector<std::string>& BuildList() const { return _buildList; }

        // Replacing loads, applied by the next ApplyPending; a later request replaces an
        // earlier one not yet applied. A scene that cannot be read leaves the current ones.
        // @warning An index outside the build list is refused (logged).
        void LoadScene(int buildIndex);
        // A scene by name (a build-list entry's file name without extension) or by asset path.
        void LoadScene(const std::string& nameOrPath);

        std::shared_ptr<SceneOperation> LoadSceneAdditiveAsync(const std::string& nameOrPath);
        // @warning Unloading the persistent scene or a scene not loaded fails (logged).
        std::shared_ptr<SceneOperation> UnloadSceneAsync(const std::string& name);

        // Where objects made without a parent go. An empty scene until the first load.
        [[nodiscard]] Scene& ActiveScene() const { return *_active; }
        // @warning Only a loaded scene can be made active; others are ignored (logged).
        void SetActiveScene(Scene& scene);
        // Loaded scenes in load order, the persistent scene excepted.
        [[nodiscard]] int SceneCount() const { return static_cast<int>(_scenes.size()); }
        [[nodiscard]] Scene& GetSceneAt(int index) const { return *_scenes.at(static_cast<std::size_t>(index)); }
        [[nodiscard]] Scene* FindScene(const std::string& name) const;
        // Holds the objects that survive scene loads.
        [[nodiscard]] Scene& PersistentScene() const { return *_persistent; }

        // Runs after a scene's objects are built and their Created hooks have run.
        Listeners<Scene&> SceneLoaded;

        // The frame step, in order: ApplyPending, StartAndUpdate, (other systems), LateUpdate.
        void ApplyPending();
        // Start on enabled components of active objects that have not started, then Update on
        // all of them; objects made meanwhile join in the next frame.
        void StartAndUpdate();
        void LateUpdate();
        void Step();

    private:
        struct Pending
        {
            std::string Path;
            int BuildIndex;
        };
        struct AsyncLoad
        {
            std::shared_ptr<SceneOperation> Operation;
            Pending Target;
            std::shared_ptr<SceneAsset> Asset;
        };

        [[nodiscard]] Pending Resolve(const std::string& nameOrPath) const;
        void ApplySingleLoad(const Pending& request);
        Scene& AddScene(const Pending& target);
        void Populate(Scene& scene, const SceneAsset& asset);
        void AdvanceAsync();
        void CollectSteppedComponents(std::vector<Component*>& out) const;

        AssetDatabase& _assets;
        std::vector<std::string> _buildList;
        std::unique_ptr<Scene> _persistent;
        std::vector<std::unique_ptr<Scene>> _scenes;
        Scene* _active;
        std::optional<Pending> _pendingLoad;
        std::deque<AsyncLoad> _loads;
        std::vector<std::shared_ptr<SceneOperation>> _unloads;
        std::vector<Component*> _stepScratch;  // reused by the frame step
        std::uint64_t _walkedAt = 0;          // SceneChanges::Count() when it was filled
        bool _walkFresh = false;              // filled by this frame's StartAndUpdate
    };
}
