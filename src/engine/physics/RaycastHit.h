// Result of a ray query against the collision world.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Ptr.h"

namespace Engine
{
    class Collider;

    struct RaycastHit
    {
        Ptr<Engine::Collider> Collider;
        glm::vec3 Point{0.0f};
        glm::vec3 Normal{0.0f};  // unit, facing the ray's origin side
        float Distance = 0.0f;   // from the ray's origin
    };

    // Whether ray queries stop at triggers.
    enum class TriggerQuery
    {
        Hit,
        Ignore
    };
}
