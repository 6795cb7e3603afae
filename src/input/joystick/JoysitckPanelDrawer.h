// Draws the joystick during play: shows the body at the press (or during a hold if hidden),
// moves the knob with the input, drags the base along in dynamic mode, hides on release.
#pragma once

#include <memory>

#include "ecs/Filter.h"
#include "ecs/Systems.h"
#include "flow/states/GameStates.h"
#include "input/joystick/JoystickConfig.h"
#include "input/joystick/JoystickData.h"
#include "input/joystick/JoystickPanelView.h"
#include "input/taps/TapSignals.h"

namespace Modules::Joystick::UI
{
    class JoysitckPanelDrawer final : public Ecs::IRunSystem
    {
    public:
        // A null config reads as the defaults.
        explicit JoysitckPanelDrawer(std::shared_ptr<const JoystickConfig> joystickConfig);

        void Inject(Ecs::Injector& in) override { in(_view, _joystick, _gameplay, _up, _down, _hold); }
        void Run() override;

    private:
        Ecs::Filter<Ecs::Inc<JoystickPanelView>>* _view = nullptr;
        Ecs::Filter<Ecs::Inc<JoystickData>>* _joystick = nullptr;
        Ecs::Filter<Ecs::Inc<EventGroup::GamePlayState>>* _gameplay = nullptr;
        Ecs::Filter<Ecs::Inc<UserInput::OnScreenTapUp>>* _up = nullptr;
        Ecs::Filter<Ecs::Inc<UserInput::OnScreenTapDown>>* _down = nullptr;
        Ecs::Filter<Ecs::Inc<UserInput::OnScreenHold>>* _hold = nullptr;
        std::shared_ptr<const JoystickConfig> _joystickConfig;
    };
}
