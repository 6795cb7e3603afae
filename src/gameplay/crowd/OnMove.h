// A crowd unit that has been given a destination, and when it got the current one.
#pragma once

namespace Modules::Vardok::Crowd::Components
{
    struct OnMove
    {
        float TargetedTime = 0.0f;  // game time at which the current destination was set
    };
}
