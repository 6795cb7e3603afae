// A reference to one clip of an animator controller, for configs that need a clip's timing
// (a strike's wind-up length). JSON: {"controller": "animations/x.json", "clip": "Name"}.
#pragma once

#include <memory>
#include <string>

namespace Engine
{
    class AnimatorController;
    class FieldVisitor;
    struct AnimationClip;

    struct AnimationClipRef
    {
        std::shared_ptr<AnimatorController> Controller;
        std::string Clip;

        void Fields(FieldVisitor& v);

        // The clip, or nullptr when the controller is missing or has no clip of that name.
        [[nodiscard]] const AnimationClip* Get() const;
        // Seconds; 0 for a missing clip.
        [[nodiscard]] float Length() const;
    };
}
