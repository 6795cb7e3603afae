// Player attack timing: release strikes, holding re-arms.
#include "gameplay/player/PlayerAttackProcessing.h"

#include <glm/glm.hpp>

#include "gameplay/unit/UnitAnimator.h"
#include "gameplay/weapon/WeaponSignals.h"

namespace Modules::Vardok::Player::Systems
{
    // Turns a resting stick into a single strike during play and re-arms once the stick moves. The
    // attacked tag takes the player out of _player, so later frames at rest do not strike again,
    // and the wait timers space the strikes.
    void PlayerAttackProcessing::Run()
    {
        if (_gameplay->IsEmpty())
            return;
        for (int i : *_input)
        {
            const glm::vec2 input = _input->Get1(i).Input;
            const Ecs::Entity joystick = _input->GetEntity(i);
            if (glm::dot(input, input) > 0.0f)
            {
                // _input skips a joystick that has a timer, so moving the stick during the
                // cool-down does not re-arm yet.
                for (int a : *_attacked)
                    _attacked->GetEntity(a).Del<Components::PlayerAttackedTag>();
                continue;
            }
            for (int p : *_player)
            {
                const Ecs::Entity player = _player->GetEntity(p);
                Unit::SceneComponents::UnitAnimator* animator = _player->Get1(p).Animator.Get();
                // A setup time of 0.4 gives 0.45; without an animator only the 0.05 margin
                // remains.
                _attackTime = (animator ? animator->AttackSetupTime() : 0.0f) + AttackMargin;
                if (animator)
                    animator->Attack();
                player.Get<Weapon::Components::StartAttackSignal>();
                player.Get<Components::PlayerAttackedTag>();
                player.Get<Utils::WaitTimer>().RemainingTime = _attackTime;
                joystick.Get<Utils::WaitTimer>().RemainingTime = _attackTime;
            }
        }
    }
}
