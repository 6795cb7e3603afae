// The hash that addresses animator parameters and states by name: 32-bit FNV-1a, the same
// on every platform and compiler, so hashes may be computed once and kept.
#pragma once

#include <cstdint>
#include <string_view>

namespace Engine
{
    [[nodiscard]] constexpr int AnimatorHash(std::string_view name)
    {
        std::uint32_t hash = 2166136261u;
        for (const char c : name)
        {
            hash ^= static_cast<unsigned char>(c);
            hash *= 16777619u;
        }
        return static_cast<int>(hash);
    }
}
