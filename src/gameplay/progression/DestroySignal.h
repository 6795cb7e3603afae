// The request to destroy an entity this frame, naming who caused it.
#pragma once

#include "ecs/Entity.h"

namespace Modules::Vardok::Components
{
    // One-frame: consumed by the point award, the destruction effects and the destructors.
    struct DestroySignal
    {
        Ecs::Entity Destroyer;  // the toucher or the attacker
    };
}
