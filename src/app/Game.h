// The game process: engine services made current, types registered, the first scene
// loaded, and one Frame() per frame whatever the backend.
#pragma once

#include <memory>

#include "app/Options.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Clock.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/routine/Routines.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"

namespace App
{
    // The sound recipes a device backend synthesises at start-up.
    inline constexpr const char* SoundLibraryPath = "configs/audio/sounds.json";

    class Game
    {
    public:
        explicit Game(const Options& options);
        ~Game();
        Game(const Game&) = delete;
        Game& operator=(const Game&) = delete;

        // False when the first scene could not be read (the error is logged).
        bool Boot();
        void Frame(double realDelta);

        [[nodiscard]] Engine::Runtime& Runtime() { return _runtime; }
        [[nodiscard]] Engine::SceneManager& Scenes() { return *_scenes; }

    private:
        Options _options;
        std::shared_ptr<Engine::Clock> _clock;
        std::unique_ptr<Engine::AssetDatabase> _assets;
        std::unique_ptr<Engine::SceneManager> _scenes;
        Engine::PhysicsWorld _physics;
        Engine::Tweens _tweens;
        Engine::Routines _routines;
        Engine::Runtime _runtime;
        int _sceneListener = -1;
    };
}
