// An authored animator state: the clip it plays, how fast, and whether it loops.
#pragma once

#include <string>

namespace Engine
{
    class FieldVisitor;

    struct AnimatorState
    {
        std::string Name;
        // A clip of the same controller; "" for a state that only holds the rest pose.
        std::string Clip;
        // Playback rate; the animator's own Speed multiplies it. @warning Negative is taken as 0.
        float Speed = 1.0f;
        // A looping state wraps; one that does not holds its last frame.
        bool Loop = true;

        void Fields(FieldVisitor& v);
    };
}
