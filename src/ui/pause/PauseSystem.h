// Pauses and resumes the game: scaled time stops (tweens, animators, navigation agents and
// every timer with it) and the pause panel is shown over the screens; resuming gives the time
// scale back and hides the panel. Requests come from the pause button, the panel's Resume
// button, the back key (which toggles) and the window losing focus or being minimised.
#pragma once

#include <optional>

#include "ecs/Ecs.h"
#include "ui/pause/PauseSignals.h"

namespace Modules::Pause::Systems
{
    class PauseSystem final : public Ecs::IInitSystem, public Ecs::IRunSystem
    {
        Ecs::World* _world = nullptr;
        Ecs::Filter<Ecs::Inc<Components::PauseRequestSignal>>* _pause = nullptr;
        Ecs::Filter<Ecs::Inc<Components::ResumeRequestSignal>>* _resume = nullptr;
        Ecs::Filter<Ecs::Inc<Components::GamePaused>>* _paused = nullptr;
        int _screenLayer;
        int _screenID;
        bool _away = false;  // the window was unfocused or minimised at the last run
        bool _handlesBack = false;
        std::optional<float> _resumeScale;  // the time scale to give back, while paused

    public:
        // The pause panel is the screen (layer, ID) of the screen catalogue.
        PauseSystem(int screenLayer, int screenID) : _screenLayer(screenLayer), _screenID(screenID) {}
        // Gives the back key back, and the time scale if still paused.
        ~PauseSystem() override;

        void Inject(Ecs::Injector& in) override { in(_world, _pause, _resume, _paused); }
        // Takes the back key from the window.
        void Init() override;
        void Run() override;

    private:
        void WatchApplication();
        void Pause(Components::PauseReason reason);
        void Resume();
    };
}
