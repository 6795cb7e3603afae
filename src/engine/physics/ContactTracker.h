// Internal to the collision world: the set of touching pairs, diffed step to step into
// what parted and what met.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class btPersistentManifold;

namespace Engine
{
    struct PhysicsBody;

    enum class ContactKind : std::uint8_t
    {
        Trigger,
        Collision
    };

    struct TouchingPair
    {
        std::uint64_t Key = 0;  // lower id in the high half
        PhysicsBody* A = nullptr;  // the lower id
        PhysicsBody* B = nullptr;
        ContactKind Kind = ContactKind::Trigger;
        // Valid until the next narrowphase; null in the kept set.
        const btPersistentManifold* Manifold = nullptr;
    };

    [[nodiscard]] std::uint64_t PairKey(std::uint32_t lowId, std::uint32_t highId);

    class ContactTracker
    {
    public:
        // Replaces the touching set by `now` (sorted by key, one entry per key) and lists
        // the pairs that parted and those that met, each sorted by key. A pair whose kind
        // changed parts as the old kind and meets as the new one.
        void Update(const std::vector<TouchingPair>& now, std::vector<TouchingPair>& parted,
                    std::vector<TouchingPair>& met);
        // Drops the pairs of a body that goes away; nothing is reported for them.
        void Forget(PhysicsBody& body);
        [[nodiscard]] std::size_t Count() const { return _touching.size(); }

    private:
        std::vector<TouchingPair> _touching;
        std::vector<TouchingPair> _next;
    };
}
