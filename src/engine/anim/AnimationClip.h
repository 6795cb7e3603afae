// An animation clip: curves that key a transform property of the animated object or of an
// object below it (by path), and named events at clip times.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Engine
{
    class FieldVisitor;

    // The transform properties a curve can key.
    enum class AnimatedProperty
    {
        LocalPosition,
        LocalEulerAngles, // degrees, written through Transform::SetLocalEulerAngles
        LocalScale
    };

    struct AnimationKey
    {
        float Time = 0.0f;
        glm::vec3 Value{0.0f};

        void Fields(FieldVisitor& v);
    };

    struct AnimationCurve
    {
        // Below the animated object ("Body/ArmL"); "" for the animated object itself.
        std::string Path;
        // "localPosition", "localEulerAngles" or "localScale" as authored.
        std::string Property = "localPosition";
        // Sorted by time once the controller is prepared.
        std::vector<AnimationKey> Keys;

        void Fields(FieldVisitor& v);

        // Linear between keys; the first key's value before it, the last key's after it.
        // @warning Only on a curve with at least one key, sorted by time.
        [[nodiscard]] glm::vec3 Sample(float time) const;
    };

    // Delivered to the animator's listeners of `Name` when playback passes `Time`.
    struct AnimationEvent
    {
        float Time = 0.0f;
        std::string Name;

        void Fields(FieldVisitor& v);
    };

    struct AnimationClip
    {
        std::string Name;
        // Seconds. When not authored (0), preparing the controller sets it to the time of the
        // last key or event.
        float Length = 0.0f;
        std::vector<AnimationCurve> Curves;
        // Sorted by time once the controller is prepared.
        std::vector<AnimationEvent> Events;

        void Fields(FieldVisitor& v);
    };

    // The property named by an authored string; false when there is none of that name.
    [[nodiscard]] bool ParseAnimatedProperty(const std::string& name, AnimatedProperty& out);
}
