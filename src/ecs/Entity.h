// Entity handle: index, generation and owning world. Cheap to copy and store anywhere;
// a stale handle is never alive and never names the entity that later reuses its slot.
#pragma once

#include <cstdint>
#include <functional>

namespace Ecs
{
    class World;

    // Worlds are named by a process-wide id that is never reused, so a handle that outlives
    // its world can tell, even when a new world takes the old one's memory.
    // Worlds live on one thread (the game's main thread).
    World* WorldById(std::uint32_t id);

    struct Entity
    {
        std::uint32_t Index = 0;
        std::uint32_t Generation = 0;
        std::uint32_t WorldId = 0;  // 0: the null handle

        // The world exists, is not destroyed, and the slot still holds this generation.
        [[nodiscard]] bool IsAlive() const;
        [[nodiscard]] bool IsNull() const { return WorldId == 0; }
        // The owning world, or nullptr when it no longer exists.
        [[nodiscard]] World* Owner() const { return WorldById(WorldId); }

        // Component access; see World for the rules. On a handle that is not alive, Get hands
        // out a scratch value that belongs to no entity (and reports it), Has is false, Del and
        // Destroy do nothing.
        template <typename T>
        T& Get() const;
        template <typename T>
        [[nodiscard]] bool Has() const;
        template <typename T>
        void Del() const;
        void Destroy() const;

        friend bool operator==(const Entity&, const Entity&) = default;
    };
}

// Mixes the three fields through 64 bits (the splitmix64 finaliser), then narrows: well spread
// and defined whatever the width of size_t.
template <>
struct std::hash<Ecs::Entity>
{
    std::size_t operator()(const Ecs::Entity& e) const noexcept
    {
        std::uint64_t h = (static_cast<std::uint64_t>(e.Generation) << 32 | e.Index) ^
                          static_cast<std::uint64_t>(e.WorldId) * 0x9E3779B97F4A7C15ull;
        h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
        h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
        h ^= h >> 31;
        if constexpr (sizeof(std::size_t) < sizeof(std::uint64_t))
            h ^= h >> 32;
        return static_cast<std::size_t>(h);
    }
};
