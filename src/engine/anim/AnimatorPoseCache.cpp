// Shared poses: a direct-mapped table keyed by the bits of the playback point.
#include "engine/anim/AnimatorPoseCache.h"

#include <cstring>

namespace Engine
{
    namespace
    {
        // Compares bits, not numbers: 0.0 and -0.0 count as different, and a NaN matches itself.
        // The size test comes first so memcmp stays inside both arrays, and empty input skips
        // memcmp, whose pointers could be null.
        bool SameRests(const std::vector<glm::vec3>& stored, std::span<const glm::vec3> rests)
        {
            return stored.size() == rests.size() &&
                   (rests.empty() || std::memcmp(stored.data(), rests.data(), rests.size() * sizeof(glm::vec3)) == 0);
        }
    }

    AnimatorPoseCache::Key::Key(int state, double time, int fadeFrom, double fadeFromTime, float fadeElapsed, float fadeDuration,
                                unsigned version)
    {
        // Nine words are filled: one for each 4-byte value and two for each double
        // (1+2+1+2+1+1+1). A new field needs a larger Bits array, or the last copy runs past its
        // end.
        std::uint32_t* out = Bits.data();
        std::memcpy(out++, &state, 4);
        std::memcpy(out, &time, 8);
        out += 2;
        std::memcpy(out++, &fadeFrom, 4);
        std::memcpy(out, &fadeFromTime, 8);
        out += 2;
        std::memcpy(out++, &fadeElapsed, 4);
        std::memcpy(out++, &fadeDuration, 4);
        std::memcpy(out, &version, 4);
    }

    std::size_t AnimatorPoseCache::Place(const Key& key)
    {
        std::uint64_t hash = 14695981039346656037ull;
        for (const std::uint32_t word : key.Bits)
            hash = (hash ^ word) * 1099511628211ull;
        // The upper half is used because the low bits of a product depend only on the low bits of
        // its factors.
        return static_cast<std::size_t>(hash >> 32) % Size;
    }

    const AnimatorPoseCache::Pose* AnimatorPoseCache::Find(const Key& key, std::span<const glm::vec3> rests) const
    {
        if (_entries.empty())
            return nullptr;
        const Entry& entry = _entries[Place(key)];
        // Different keys can share a place, so the full key decides.
        return entry.Used && entry.Of == key && SameRests(entry.Rests, rests) ? &entry.Stored : nullptr;
    }

    AnimatorPoseCache::Pose& AnimatorPoseCache::Store(const Key& key, std::span<const glm::vec3> rests)
    {
        if (_entries.empty())
            _entries.resize(Size);
        Entry& entry = _entries[Place(key)];
        entry.Used = true;
        entry.Of = key;
        entry.Rests.assign(rests.begin(), rests.end());
        // Resizing leaves old values in place, and the entry already counts as found, so the
        // caller must write every element.
        entry.Stored.Values.resize(rests.size());
        entry.Stored.Rotations.resize(rests.size());
        return entry.Stored;
    }
}
