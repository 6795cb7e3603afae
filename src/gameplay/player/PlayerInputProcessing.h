// Walks the player over the navigation mesh along the joystick, facing the stick at once.
#pragma once

#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "ecs/Ecs.h"
#include "engine/nav/NavMeshHit.h"
#include "flow/states/GameStates.h"
#include "gameplay/player/PlayerConfig.h"
#include "gameplay/progression/Progression.h"
#include "gameplay/unit/Player.h"
#include "input/joystick/JoystickData.h"
#include "root/time/TimeService.h"
#include "utils/timers/WaitTimer.h"
#include "view/hub/ObjectView.h"

namespace Modules::Vardok::Player::Systems
{
    class PlayerInputProcessing final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<EventGroup::GamePlayState>>* _gameplay = nullptr;
        Ecs::Filter<Ecs::Inc<Joystick::JoystickData>>* _input = nullptr;
        Ecs::Filter<Ecs::Inc<Components::Player, ViewHub::ObjectView, Progression::Components::Progression>, Ecs::Exc<Utils::WaitTimer>>* _player =
            nullptr;
        Utils::TimeService* _time = nullptr;
        std::shared_ptr<Data::PlayerConfig> _config;
        glm::vec3 _inputDirection{0.0f};
        glm::vec3 _newPosition{0.0f};
        std::optional<Engine::NavMeshHit> _hit;

    public:
        // Squared stick lengths up to this read as standing still.
        static constexpr float MoveThreshold = 0.1f;
        // How far from the step's end the navigation mesh is searched.
        static constexpr float SampleDistance = 1.0f;

        // @warning A missing config is logged; the player then stands still.
        explicit PlayerInputProcessing(std::shared_ptr<Data::PlayerConfig> config);

        void Inject(Ecs::Injector& in) override { in(_gameplay, _input, _player, _time); }
        void Run() override;

        // max((scale + 1) / 2, 1): a unit of scale 1 or less walks at Speed, at 3 twice as fast.
        [[nodiscard]] static float SpeedFactor(float scale);

    private:
        void Move(Components::Player& player, Engine::Transform& transform, float scale);
    };
}
