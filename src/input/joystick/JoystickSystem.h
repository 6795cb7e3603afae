// The floating joystick: a press fixes the centre under the pointer, dragging gives a
// direction capped at length 1 (dead zone, axis restriction, optional snapping), and in
// dynamic mode the centre is pulled along. Publishes JoystickData every frame.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "ecs/Filter.h"
#include "ecs/Systems.h"
#include "input/joystick/JoystickConfig.h"
#include "input/joystick/JoystickData.h"
#include "input/taps/TapSignals.h"

namespace Modules::Joystick
{
    class JoystickSystem final : public Ecs::IInitSystem, public Ecs::IRunSystem
    {
    public:
        // A null config reads as the defaults.
        explicit JoystickSystem(std::shared_ptr<const JoystickConfig> joystickConfig);

        void Inject(Ecs::Injector& in) override { in(_up, _down, _hold, _world); }
        // Creates the entity that carries JoystickData.
        void Init() override;
        void Run() override;

        [[nodiscard]] float Horizontal() const;
        [[nodiscard]] float Vertical() const;
        [[nodiscard]] glm::vec2 Direction() const { return {Horizontal(), Vertical()}; }
        [[nodiscard]] Ecs::Entity DataEntity() const { return _joystickData; }

    private:
        void Drag();
        void FormatInput();
        void HandleInput(float magnitude, glm::vec2 normalised);
        [[nodiscard]] float SnapFloat(float value, AxisOptions snapAxis) const;

        Ecs::Filter<Ecs::Inc<UserInput::OnScreenTapUp>>* _up = nullptr;
        Ecs::Filter<Ecs::Inc<UserInput::OnScreenTapDown>>* _down = nullptr;
        Ecs::Filter<Ecs::Inc<UserInput::OnScreenHold>>* _hold = nullptr;
        Ecs::World* _world = nullptr;
        std::shared_ptr<const JoystickConfig> _joystickConfig;
        Ecs::Entity _joystickData;
        glm::vec2 _input{0.0f};
        glm::vec3 _downPosition{0.0f};
    };
}
