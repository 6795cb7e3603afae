// The global random generator: PCG32 (XSH-RR), written out here so that a seed gives the
// same draws on every compiler and standard library.
#pragma once

#include <cstdint>

namespace Engine
{
    class Random
    {
    public:
        // Restarts the sequence; the same seed reproduces every later draw.
        static void Seed(uint64_t seed);
        // The seed in use: the last one given, or the one drawn from entropy at first use.
        [[nodiscard]] static uint64_t CurrentSeed();

        // Uniform in [min, max); min when max <= min.
        static int Range(int min, int max);
        // Uniform in [min, max], both ends included; the arguments may come in either order.
        static float Range(float min, float max);
        // Uniform in [0, 1], both ends included.
        static float Value();
        // The next raw 32-bit output.
        static uint32_t NextUInt();
    };
}
