// Shared fixture for the level spawning tests: an assets folder (the game's, or a throw-away
// one the test writes level files into) with the types registered, and the engine services
// the spawners reach (clock, scenes, template loader, preference store, navigation, tweens,
// particles, physics) made current for the test. Frame() plays one engine frame's worth.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "ecs/Ecs.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/particles/ParticleSystems.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Slider.h"
#include "root/RootTypes.h"
#include "utils/UtilsTypes.h"
#include "view/ViewTypes.h"
#include "levels/spawner/LevelEntityTag.h"
#include "levels/LevelTypes.h"
#include "levels/spawner/AddressableLoader.h"
#include "levels/spawner/AnimatedLevelLoadingView.h"
#include "levels/spawner/LevelSpawnedSignal.h"
#include "levels/additive/AdditiveSceneLoadSpawner.h"
#include "levels/spawner/AddressableLevelSpawner.h"
#include "levels/spawner/LevelSpawnerProvider.h"
#include "levels/spawner/SpawnedLevelCleanupSystem.h"
#include "support/Pipeline.h"

namespace LevelTest
{
    namespace LS = Modules::LevelSpawner;
    constexpr float Frame = 1.0f / 60.0f;

    using TypeRegistration = void (*)(Engine::TypeRegistry&);

    // The engine's types and those of the level module and everything below it.
    inline void RegisterTypes(Engine::TypeRegistry& types)
    {
        Engine::RegisterEngineTypes(types);
        Modules::RegisterRootTypes(types);
        Modules::RegisterViewTypes(types);
        RegisterUtilsTypes(types);
        Modules::RegisterLevelTypes(types);
    }

    // Counts the frames in which some system at its place sees a level announcement.
    class SpawnedProbe final : public Ecs::IRunSystem
    {
    public:
        int FramesSeen = 0;
        void Inject(Ecs::Injector& in) override { in(_signal); }
        void Run() override { FramesSeen += _signal->IsEmpty() ? 0 : 1; }

    private:
        Ecs::Filter<Ecs::Inc<LS::LevelSpawnedSignal>>* _signal = nullptr;
    };

    class LevelWorld
    {
    public:
        // A throw-away assets folder named after the running test.
        LevelWorld() : LevelWorld(TempRoot(), true, RegisterTypes) {}
        // The game's own assets, read only, with the types `registration` gives (the shipped
        // levels hold units and props of the modules above).
        static std::unique_ptr<LevelWorld> Game(TypeRegistration registration)
        {
            return std::unique_ptr<LevelWorld>(new LevelWorld(VARDOK_ASSETS_DIR, false, registration));
        }

        ~LevelWorld()
        {
            Pipe.World.DestroyWorld();
            Engine::AssetDatabase::SetCurrent(nullptr);
            Engine::SceneManager::SetCurrent(nullptr);
            LS::AddressableLoader::SetCurrent(nullptr);
            Engine::Clock::SetCurrent(nullptr);
            Engine::PreferenceStore::SetCurrent(nullptr);
            Engine::Tweens::SetCurrent(nullptr);
            Engine::ParticleSystems::SetCurrent(nullptr);
            Engine::PhysicsWorld::SetCurrent(nullptr);
            std::error_code ignored;
            if (_owned && _root.parent_path() == std::filesystem::temp_directory_path())
                std::filesystem::remove_all(_root, ignored);
        }
        LevelWorld(const LevelWorld&) = delete;
        LevelWorld& operator=(const LevelWorld&) = delete;

        void Write(const std::string& path, const std::string& text) const
        {
            const std::filesystem::path file = _root / path;
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << text;
        }
        void Write(const std::string& path, const nlohmann::json& json) const { Write(path, json.dump(2)); }

        // A level template: a root with one child per entry of `children` (JSON nodes).
        void WriteLevel(const std::string& path, const nlohmann::json& children) const
        {
            Write(path, nlohmann::json{{"name", std::filesystem::path(path).stem().string()}, {"children", children}});
        }

        // The provider of `mode` on an object of the main scene, reading `levels` as its level
        // catalogue or scene list, with a loading view unless told otherwise; not built yet.
        LS::LevelSpawnerProvider& Provider(LS::LevelSpawnerProvider::LevelSpawnerMode mode, std::vector<std::string> levels,
                                           bool withView = true)
        {
            Engine::GameObject& object = Scenes.ActiveScene().CreateObject("LevelSpawner");
            LS::LevelSpawnerProvider& provider = object.AddComponent<LS::LevelSpawnerProvider>();
            provider._spawnerMode = mode;
            provider._levels = std::make_shared<LS::LevelsCollection>();
            provider._levels->Levels = levels;
            provider._additiveSceneSpawnerConfig = std::make_shared<LS::AdditiveSceneMode::AdditiveSceneModeSpawnConfig>();
            provider._additiveSceneSpawnerConfig->SceneNames = std::move(levels);
            if (withView)
                provider._levelLoadingView = Engine::PtrOf<LS::LevelLoadingView>(&MakeView());
            return provider;
        }
        // The provider's group in the pipeline between two probes, and the pipeline initialised.
        void Start(LS::LevelSpawnerProvider& provider)
        {
            Before = &Pipe.Add<SpawnedProbe>();
            Ecs::Systems unusedEndFrame(Pipe.World);
            Pipe.Systems.Add(provider.GetSystems(Pipe.World, unusedEndFrame, Pipe.Systems));
            After = &Pipe.Add<SpawnedProbe>();
            Pipe.Init();
        }
        LS::LevelSpawnerProvider& Build(LS::LevelSpawnerProvider::LevelSpawnerMode mode, std::vector<std::string> levels,
                                        bool withView = true)
        {
            LS::LevelSpawnerProvider& provider = Provider(mode, std::move(levels), withView);
            Start(provider);
            return provider;
        }

        // One frame: the clock, scene operations, the pipeline.
        void Step()
        {
            Clock->BeginFrame(Dt);
            Scenes.ApplyPending();
            Pipe.Step(Dt);
        }
        void Steps(int count)
        {
            for (int i = 0; i < count; ++i)
                Step();
        }
        // Steps until a level has been announced (at most `limit` frames); false if none came.
        bool StepUntilSpawned(int limit = 120)
        {
            const int before = After ? After->FramesSeen : 0;
            for (int i = 0; i < limit; ++i)
            {
                Step();
                if (After && After->FramesSeen > before)
                    return true;
            }
            return false;
        }

        Ecs::Entity Request(int levelId)
        {
            const Ecs::Entity e = Pipe.World.NewEntity();
            e.Get<LS::SpawnLevelSignal>().LevelID = levelId;
            return e;
        }

        template <typename... Ts>
        [[nodiscard]] std::vector<Ecs::Entity> With()
        {
            auto& filter = Pipe.World.GetFilter<Ecs::Filter<Ecs::Inc<Ts...>>>();
            std::vector<Ecs::Entity> found;
            for (int i = 0; i < filter.Count(); ++i)
                found.push_back(filter.GetEntity(i));
            return found;
        }

        [[nodiscard]] Engine::AssetDatabase& Assets() { return _assets; }
        [[nodiscard]] LS::AnimatedLevelLoadingView* View() const { return _view.Get(); }
        [[nodiscard]] float ViewProgress() const { return _slider ? _slider->Value() : -1.0f; }
        [[nodiscard]] bool ViewShown() const { return _view && _view->Owner().ActiveSelf(); }

    private:
        static std::filesystem::path TempRoot()
        {
            return std::filesystem::temp_directory_path() /
                   ("vardok-levels-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        }

        LevelWorld(std::filesystem::path root, bool owned, TypeRegistration registration)
            : _root(std::move(root)), _owned(owned), _assets(_root.string())
        {
            if (_owned)
            {
                std::filesystem::remove_all(_root);
                std::filesystem::create_directories(_root);
            }
            registration(_assets.Types());
            Engine::AssetDatabase::SetCurrent(&_assets);
            Engine::SceneManager::SetCurrent(&Scenes);
            LS::AddressableLoader::SetCurrent(&Loader);
            Engine::Clock::SetCurrent(Clock);
            Engine::PreferenceStore::SetCurrent(std::make_shared<Engine::PreferenceStore>());
            Engine::Tweens::SetCurrent(&Tweens);
            Engine::ParticleSystems::SetCurrent(&Particles);
            Engine::PhysicsWorld::SetCurrent(&Physics);
            Engine::Random::Seed(11);
        }

        // A loading view without animations: hiding deactivates it at once.
        LS::AnimatedLevelLoadingView& MakeView()
        {
            Engine::GameObject& object = Scenes.ActiveScene().CreateObject("LoadingView");
            _slider = Engine::PtrOf(&object.AddComponent<Engine::Slider>());
            auto& view = object.AddComponent<LS::AnimatedLevelLoadingView>();
            view._progress = _slider;
            view._hasProgressView = true;
            _view = Engine::PtrOf(&view);
            return view;
        }

        std::filesystem::path _root;
        bool _owned;
        Engine::AssetDatabase _assets;

    public:
        float Dt = Frame;  // the frame delta of Step
        std::shared_ptr<Engine::Clock> Clock = std::make_shared<Engine::Clock>();
        LS::AddressableLoader Loader;
        Engine::Tweens Tweens;
        Engine::ParticleSystems Particles;
        Engine::PhysicsWorld Physics;
        Engine::NavMeshWorld Nav;
        Engine::NavMeshWorld::ScopedCurrent NavCurrent{Nav};
        Engine::SceneManager Scenes{_assets};
        TestSupport::Pipeline Pipe;
        SpawnedProbe* Before = nullptr;
        SpawnedProbe* After = nullptr;

    private:
        Engine::Ptr<Engine::Slider> _slider;
        Engine::Ptr<LS::AnimatedLevelLoadingView> _view;
    };
}
