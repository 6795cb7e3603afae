// PCG32 with the reference constants, plus unbiased integer and inclusive float draws.
#include "engine/core/Random.h"

#include <algorithm>
#include <random>

namespace Engine
{
    namespace
    {
        constexpr uint64_t Multiplier = 6364136223846793005ULL;
        constexpr uint64_t Increment = 1442695040888963407ULL; // odd: the stream

        struct Generator
        {
            uint64_t State = 0;
            uint64_t SeedValue = 0;
            bool Seeded = false;

            void Seed(uint64_t seed)
            {
                SeedValue = seed;
                // Set before the first step, because Next calls EnsureSeeded, which would
                // otherwise seed again without end.
                Seeded = true;
                // The reference initialisation: step, add the seed, step.
                State = 0;
                Next();
                State += seed;
                Next();
            }

            void EnsureSeeded()
            {
                if (Seeded)
                    return;
                std::random_device device;
                // Kept in 64 bits so that the shift by 32 below retains it as the upper half of
                // the seed.
                const uint64_t high = device();
                Seed((high << 32) | device());
            }

            // Advances the state and derives the output from the state before the step. The top 5
            // bits of that state choose how far the 32-bit result is rotated right.
            uint32_t Next()
            {
                EnsureSeeded();
                const uint64_t old = State;
                State = old * Multiplier + Increment;
                const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
                const auto rot = static_cast<uint32_t>(old >> 59u);
                // The mask handles a rotation of 0: it turns a shift by 32, which is undefined,
                // into a shift by 0.
                return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
            }
        };

        Generator& Global()
        {
            static Generator generator;
            return generator;
        }

        // Uniform in [0, bound) without modulo bias (Lemire's multiply-and-reject).
        uint32_t Bounded(uint32_t bound)
        {
            Generator& g = Global();
            uint64_t product = static_cast<uint64_t>(g.Next()) * bound;
            auto low = static_cast<uint32_t>(product);
            if (low < bound)
            {
                // This is 2^32 mod bound: for 6 it is 4, so low halves 0 to 3 are drawn again. It
                // is below bound, so the test above skips the division in most draws when bound is
                // small.
                const uint32_t threshold = (0u - bound) % bound;
                while (low < threshold)
                {
                    product = static_cast<uint64_t>(g.Next()) * bound;
                    low = static_cast<uint32_t>(product);
                }
            }
            return static_cast<uint32_t>(product >> 32);
        }
    }

    void Random::Seed(uint64_t seed) { Global().Seed(seed); }

    // Seeds the generator if nothing has yet, so the value returned can be passed to Seed to
    // repeat the sequence from its start.
    uint64_t Random::CurrentSeed()
    {
        Generator& g = Global();
        g.EnsureSeeded();
        return g.SeedValue;
    }

    uint32_t Random::NextUInt() { return Global().Next(); }

    int Random::Range(int min, int max)
    {
        // The upper end is exclusive. An empty or reversed range gives min and uses up no draw.
        if (max <= min)
            return min;
        // Subtracting in 64 bits avoids overflow: the full int range gives 4294967295, which still
        // fits uint32_t.
        const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
        return static_cast<int>(static_cast<int64_t>(min) + Bounded(span));
    }

    float Random::Value()
    {
        // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
        return static_cast<float>(Global().Next() >> 8) / 16777215.0f;
    }

    // Both ends are inclusive and may come in either order, so the clamp sorts them first.
    float Random::Range(float min, float max)
    {
        const float v = Value();
        const float r = min + (max - min) * v;
        // Rounding in the line above can step just past an end.
        return std::clamp(r, std::min(min, max), std::max(min, max));
    }
}
