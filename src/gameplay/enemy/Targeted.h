// An enemy's current target: the object it follows and the entity it fights.
#pragma once

#include "ecs/Entity.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ptr.h"

namespace Modules::Vardok::Enemy::Components
{
    // Added and overwritten as a whole; deleted to drop the target.
    struct Targeted
    {
        // The target's bound scene object (its ObjectView's), whose transform is chased.
        Engine::Ptr<Engine::GameObject> Target;
        Ecs::Entity TargetEntity;
        // Kept even when the target outgrows the enemy (only the player taken as fallback).
        bool IgnoreLevel = false;
    };
}
