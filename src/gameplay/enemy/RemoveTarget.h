// The countdown after which an enemy that reached its target gives it up.
#pragma once

namespace Modules::Vardok::Enemy::Components
{
    struct RemoveTarget
    {
        float RemainingTime = 0.0f;  // seconds
    };
}
