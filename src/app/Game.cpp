// Boot order: services, registry, build list, first scene; then the frame hooks that run
// the ECS roots of the loaded scenes.
#include "app/Game.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "ecs/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputScript.h"
#include "app/GameTypes.h"
#include "root/ecs/EcsStartup.h"

namespace App
{
    namespace
    {
        // Copied, so that a root built or torn down by a pipeline run does not upset the walk.
        template <typename Fn>
        void ForEachRoot(Fn fn)
        {
            const auto roots = Modules::Root::ECS::EcsStartup::Running();
            for (auto* root : roots)
                fn(*root);
        }
    }

    Game::Game(const Options& options) : _options(options), _clock(std::make_shared<Engine::Clock>())
    {
        Engine::Clock::SetCurrent(_clock);
        // What the ECS makes harmless (a Get through a dead handle) is an error in the engine log.
        Ecs::SetErrorHandler([](const std::string& message) { Engine::Log::Error(message); });
        Engine::Application::SetCurrent(std::make_shared<Engine::Application>());  // focused, nothing pending
        if (_options.Seed)
            Engine::Random::Seed(*_options.Seed);
        // The trace first, so that it records what loading the store reports.
        if (!_options.TraceFile.empty() && !Engine::Trace::Open(_options.TraceFile))
            Engine::Log::Error("Trace: cannot write " + _options.TraceFile);
        Engine::PreferenceStore::SetCurrent(std::make_shared<Engine::PreferenceStore>(
            _options.PrefsFolder.empty() ? Engine::PreferenceStore::DefaultFolder()
                                         : std::filesystem::path(_options.PrefsFolder)));

        _assets = _options.AssetsFolder.empty() ? std::make_unique<Engine::AssetDatabase>()
                                                : std::make_unique<Engine::AssetDatabase>(_options.AssetsFolder);
        Engine::AssetDatabase::SetCurrent(_assets.get());
        Engine::RegisterEngineTypes(_assets->Types());
        Modules::RegisterGameTypes(_assets->Types());

        _scenes = std::make_unique<Engine::SceneManager>(*_assets);
        Engine::SceneManager::SetCurrent(_scenes.get());
        Engine::PhysicsWorld::SetCurrent(&_physics);
        Engine::Tweens::SetCurrent(&_tweens);
        Engine::Routines::SetCurrent(&_routines);

        _sceneListener = _scenes->SceneLoaded.Add([](Engine::Scene& scene) {
            if (scene.BuildIndex() >= 0)
                Engine::Trace::Event("scene_loaded", {{"index", scene.BuildIndex()}});
            else
                Engine::Trace::Event("scene_loaded", {{"name", scene.Name()}});
        });

        _runtime.FixedStep.push_back([] { ForEachRoot([](auto& root) { root.RunFixedStep(); }); });
        _runtime.MainPipeline.push_back([] { ForEachRoot([](auto& root) { root.RunFrame(); }); });
        if (!_options.InputFile.empty())
            _runtime.SetInputScript(Engine::InputScript::Load(_options.InputFile));
    }

    Game::~Game()
    {
        // Scenes go first: their components' hooks still reach the services below.
        _scenes->SceneLoaded.Remove(_sceneListener);
        _scenes.reset();
        Engine::SceneManager::SetCurrent(nullptr);
        Engine::Routines::SetCurrent(nullptr);
        Engine::Tweens::SetCurrent(nullptr);
        Engine::PhysicsWorld::SetCurrent(nullptr);
        Engine::AssetDatabase::SetCurrent(nullptr);
        Engine::Trace::Close();
    }

    bool Game::Boot()
    {
        if (!_scenes->LoadBuildList())
            return false;
        if (_options.Scene.empty())
            _scenes->LoadScene(0);
        else
            _scenes->LoadScene(_options.Scene);
        // Applied now, so that the first frame already runs the scene. A failed load leaves
        // only the untitled scene the manager starts with, which has no path.
        _scenes->ApplyPending();
        if (_scenes->SceneCount() == 0 || _scenes->ActiveScene().Path().empty())
        {
            Engine::Log::Error("App: no scene could be loaded: " +
                               (_options.Scene.empty() ? std::string("build scene 0 of scenes/build.json") : "\"" + _options.Scene + "\"") +
                               " cannot be read (see the error above)");
            return false;
        }
        return true;
    }

    void Game::Frame(double realDelta) { _runtime.Frame(realDelta); }
}
