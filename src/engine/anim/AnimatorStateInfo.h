// What an animator is playing: the state, how far into it, its clip's length.
#pragma once

#include <string_view>

#include "engine/anim/AnimatorHash.h"

namespace Engine
{
    struct AnimatorStateInfo
    {
        int NameHash = 0; // 0 while nothing plays
        // Passes of the clip so far: 0.5 halfway through the first, 1.5 halfway through the
        // second of a looping state. A clip of no length counts as done (1).
        float NormalizedTime = 0.0f;
        float Length = 0.0f; // seconds
        bool Loop = false;

        [[nodiscard]] bool IsName(std::string_view name) const { return NameHash == AnimatorHash(name); }
    };
}
