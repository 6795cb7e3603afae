// Contacts reported by the engine as one-frame components on the bound entity.
#pragma once

#include "ecs/Entity.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace Modules::UPhysics
{
    // The other collider that entered this object's trigger, and its entity (or null).
    struct Triggered
    {
        Engine::Ptr<Engine::Collider> Collider;
        Ecs::Entity Other;
    };

    struct Collidied
    {
        Engine::Collision Collision;
        Ecs::Entity Other;
    };

    struct RigidbodyComponent
    {
        Engine::Ptr<Engine::Rigidbody> Rigidbody;
    };
}
