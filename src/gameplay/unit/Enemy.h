// The enemy marker: its navigation agent, attack cone, animator and colour variant.
// Deleted when the enemy dies; the entity and its object stay.
#pragma once

#include <optional>

#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Ptr.h"
#include "gameplay/unit/EnemyColor.h"
#include "gameplay/unit/UnitFwd.h"

namespace Modules::Vardok::Enemy::Components
{
    struct Enemy
    {
        Engine::Ptr<Engine::NavMeshAgent> Agent;
        Engine::Ptr<Weapon::SceneComponents::FieldOfView> Fov;
        Engine::Ptr<Unit::SceneComponents::UnitAnimator> Animator;
        // Empty when the enemy configuration lists no variants.
        std::optional<Data::EnemyColor> Color;
    };
}
