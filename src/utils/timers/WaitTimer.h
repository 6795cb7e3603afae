// A cool-down: while present, systems that exclude it ignore the entity.
#pragma once

namespace Modules::Utils
{
    struct WaitTimer
    {
        float RemainingTime = 0.0f;
    };

    // A delayed destruction request: the entity dies when the time has run out.
    struct DestroyTag
    {
        float DestroyTime = 0.0f;
    };
}
