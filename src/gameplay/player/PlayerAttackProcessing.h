// One strike per release of the stick: a release starts the strike and a cool-down on the
// player and on the joystick data; moving the stick again re-arms.
#pragma once

#include <memory>

#include "ecs/Ecs.h"
#include "flow/states/GameStates.h"
#include "gameplay/player/PlayerAttackedTag.h"
#include "gameplay/player/PlayerConfig.h"
#include "gameplay/unit/Player.h"
#include "input/joystick/JoystickData.h"
#include "utils/timers/WaitTimer.h"

namespace Modules::Vardok::Player::Systems
{
    class PlayerAttackProcessing final : public Ecs::IRunSystem
    {
        Ecs::Filter<Ecs::Inc<EventGroup::GamePlayState>>* _gameplay = nullptr;
        Ecs::Filter<Ecs::Inc<Joystick::JoystickData>, Ecs::Exc<Utils::WaitTimer>>* _input = nullptr;
        Ecs::Filter<Ecs::Inc<Components::Player>, Ecs::Exc<Components::PlayerAttackedTag>>* _player = nullptr;
        Ecs::Filter<Ecs::Inc<Components::Player, Components::PlayerAttackedTag>>* _attacked = nullptr;
        std::shared_ptr<Data::PlayerConfig> _playerConfig;  // kept for the assembly; the timing comes from the animator
        float _attackTime = 0.0f;

    public:
        // Added to the strike's own length for the cool-down.
        static constexpr float AttackMargin = 0.05f;

        explicit PlayerAttackProcessing(std::shared_ptr<Data::PlayerConfig> playerConfig) : _playerConfig(std::move(playerConfig)) {}

        void Inject(Ecs::Injector& in) override { in(_gameplay, _input, _player, _attacked); }
        void Run() override;
    };
}
