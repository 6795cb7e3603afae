// Optional interface of components that want solid contacts: a component deriving from
// both Component and CollisionReceiver gets them like trigger hooks.
#pragma once

#include "engine/physics/Collision.h"

namespace Engine
{
    class CollisionReceiver
    {
    public:
        virtual ~CollisionReceiver() = default;
        virtual void OnCollisionEnter(const Collision&) {}
        virtual void OnCollisionExit(const Collision&) {}
    };
}
