// Small component types shared by the framework's tests.
#pragma once

#include <vector>

namespace EcsTest
{
    struct Position
    {
        float X = 0;
        float Y = 0;
    };
    struct Velocity
    {
        float X = 0;
    };
    struct Health
    {
        int Value = 100;
    };
    struct FrozenTag
    {
    };
    struct HitSignal
    {
    };

    // Records every reset so tests can see which removal paths ran the hook.
    struct Resettable
    {
        int Value = 0;
        static inline int Resets = 0;
        void AutoReset()
        {
            ++Resets;
            Value = -1;
        }
    };
}
