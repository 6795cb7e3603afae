// The player marker: the player's attack cone and animator. Deleted when the player dies.
#pragma once

#include "engine/scene/Ptr.h"
#include "gameplay/unit/UnitFwd.h"

namespace Modules::Vardok::Player::Components
{
    struct Player
    {
        Engine::Ptr<Weapon::SceneComponents::FieldOfView> Fov;
        Engine::Ptr<Unit::SceneComponents::UnitAnimator> Animator;
    };
}
