// Internal to the animators: poses sampled from one controller, shared by the animators that
// stand at the same point of playback. Units made together step through their clips in
// lockstep, so most animators of a crowd ask for a pose another has just sampled. A pose is
// a pure function of what the key holds and of the rest values, both compared bit for bit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine
{
    class AnimatorPoseCache
    {
    public:
        // The playback point: state and time, the state faded from with its time, the fade's
        // progress (zero when not fading) and the controller version.
        struct Key
        {
            std::array<std::uint32_t, 9> Bits{};

            Key(int state, double time, int fadeFrom, double fadeFromTime, float fadeElapsed, float fadeDuration, unsigned version);
            friend bool operator==(const Key&, const Key&) = default;
        };

        struct Pose
        {
            std::vector<glm::vec3> Values;     // per binding
            std::vector<glm::quat> Rotations;  // per binding: the rotation of the angles, for angle bindings
        };

        // The pose stored for the key and these rest values, or null.
        [[nodiscard]] const Pose* Find(const Key& key, std::span<const glm::vec3> rests) const;
        // A slot for the key and rest values, to be filled by the caller; it replaces whatever
        // pose shared its place.
        Pose& Store(const Key& key, std::span<const glm::vec3> rests);

    private:
        struct Entry
        {
            bool Used = false;
            Key Of{0, 0.0, 0, 0.0, 0.0f, 0.0f, 0};
            std::vector<glm::vec3> Rests;
            Pose Stored;
        };
        // About as many places as a crowd of units has distinct playback points in a frame.
        static constexpr std::size_t Size = 256;
        [[nodiscard]] static std::size_t Place(const Key& key);

        std::vector<Entry> _entries;  // made on first use
    };
}
