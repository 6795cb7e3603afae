// A whole game booted headless from a scene, stepped frame by frame with scripted pointer
// input, and looked at through its ECS world.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "app/Game.h"
#include "ecs/Ecs.h"
#include "engine/core/Clock.h"
#include "engine/core/PreferenceStore.h"
#include "engine/graphics/Screen.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputScript.h"
#include "root/ecs/EcsStartup.h"
#include "support/Process.h"

namespace Scenario
{
    class HeadlessGame
    {
    public:
        // An empty `scene` boots build scene 0, as the game does. `prefs` are stored before
        // boot (a saved game); `traceFile`, when given, receives the trace.
        explicit HeadlessGame(const std::string& scene, unsigned long long seed = 1, const std::map<std::string, int>& prefs = {},
                              const std::string& traceFile = {})
        {
            App::Options options;
            options.Headless = true;
            options.Seed = seed;
            options.Scene = scene;
            options.TraceFile = traceFile;
            options.PrefsFolder = TestSupport::MakeTempFolder("vardok-scenario");
            Engine::Input::SetCurrent(std::make_shared<Engine::Input>());
            Engine::Screen::Current().Resize(1080, 1920);
            _game = std::make_unique<App::Game>(options);
            for (const auto& [key, value] : prefs)
                Engine::PreferenceStore::Current().SetInt(key, value);
            Booted = _game->Boot();
        }
        ~HeadlessGame()
        {
            _game.reset();
            Engine::Input::SetCurrent(nullptr);
        }

        void Frames(int count)
        {
            for (int i = 0; i < count; ++i)
                _game->Frame(Engine::Clock::HeadlessFrameDelta);
        }
        void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

        // Pointer input in screen pixels (origin bottom-left), applied at the next frame.
        void Press(glm::vec2 at) { Engine::Input::Current().Press(at); }
        void Move(glm::vec2 to) { Engine::Input::Current().Move(to); }
        void Release(glm::vec2 at) { Engine::Input::Current().Release(at); }
        // A press and, a frame later, its release.
        void Tap(glm::vec2 at)
        {
            Press(at);
            Frames(1);
            Release(at);
            Frames(1);
        }
        // Scripted pointer input (an --input file), fed from the next frame on.
        void Script(const std::string& file) { _game->Runtime().SetInputScript(Engine::InputScript::Load(file)); }

        [[nodiscard]] Ecs::World& World() const
        {
            return *Modules::Root::ECS::EcsStartup::Running().front()->World();
        }
        // False until an ECS root runs (the game scene has not been loaded yet).
        [[nodiscard]] bool HasWorld() const
        {
            const auto& running = Modules::Root::ECS::EcsStartup::Running();
            return !running.empty() && running.front()->World() != nullptr;
        }
        template <typename... Inc>
        [[nodiscard]] int Count() const
        {
            return World().GetFilter<Ecs::Filter<Ecs::Inc<Inc...>>>().Count();
        }
        template <typename... Inc>
        [[nodiscard]] Ecs::Entity First() const
        {
            auto& filter = World().GetFilter<Ecs::Filter<Ecs::Inc<Inc...>>>();
            return filter.IsEmpty() ? Ecs::Entity{} : filter.GetEntity(0);
        }

        bool Booted = false;

    private:
        std::unique_ptr<App::Game> _game;
    };
}
