// A puddle left by a dead unit, removed by the puddle cleaner once it is old enough.
#pragma once

namespace Modules::Vardok::Unit::Components
{
    struct Puddle
    {
        float Time = 0.0f;  // game time at which it was left
    };
}
