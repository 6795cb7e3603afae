// Tags that say how an entity takes part in destruction.
#pragma once

namespace Modules::Vardok::Components
{
    // Can be destroyed by touch, strike or enemy targeting; removed once destroyed.
    struct DestructibleTag
    {
    };

    // Temporarily out of play (a unit teleporting in): no touch, targeting or wave count.
    struct IgnoreTag
    {
    };

    // On destruction the object shrinks as a whole instead of being flattened (units).
    struct DestroyFullTag
    {
    };
}
