// The record handed to collision hooks: who was hit and where.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Ptr.h"

namespace Engine
{
    class Collider;
    class GameObject;
    class Rigidbody;

    struct ContactPoint
    {
        glm::vec3 Point{0.0f};   // on the other collider's surface
        glm::vec3 Normal{0.0f};  // unit, from the other collider toward the receiving one
        float Separation = 0.0f; // negative: penetration depth
    };

    struct Collision
    {
        Ptr<Engine::Collider> Collider;    // the other collider
        Ptr<Engine::Rigidbody> Rigidbody;  // the body it belongs to, if any
        // The object hit: the other body's object, or the other collider's when it has no body.
        Ptr<GameObject> Object;
        std::vector<ContactPoint> Contacts;  // empty on exit
    };
}
