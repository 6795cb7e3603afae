// The tween scheduler: creates tweens and sequences, advances them once a frame and kills
// them by target. One process-wide instance is current; tests make their own.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/tween/Accessor.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTarget.h"

namespace Engine
{
    enum class Axis
    {
        X,
        Y,
        Z
    };

    // Timing (see docs/engine/tween.md): a tween created outside a Step is first advanced
    // by the next Step, with that Step's whole delta; one created during a Step (in a
    // callback) by the Step after. Elapsed time is the sum of the deltas (scaled, or unscaled
    // after SetUpdate(true)). The tween starts in the Step where the sum reaches its delay and
    // ends in the Step where it reaches delay + duration, showing exactly its end value and
    // firing OnComplete there. Tweens advance in the order they were created.
    //
    // Transform tweens target their Transform. A tween whose target is destroyed stops at
    // its next Step without callbacks and never touches the object again.
    class Tweens
    {
    public:
        Tweens() = default;
        // Kills every tween without callbacks.
        ~Tweens();
        Tweens(const Tweens&) = delete;
        Tweens& operator=(const Tweens&) = delete;

        // The scheduler engine code and the frame loop use.
        [[nodiscard]] static Tweens& Current();
        // @warning A null scheduler puts back the process default; a scheduler that is
        // destroyed while current does the same.
        static void SetCurrent(Tweens* tweens);

        // Advances every tween by its delta. The frame loop calls this once a frame, after
        // routines. @warning Calling it from a tween callback is refused with an error.
        void Step(float scaledDelta, float unscaledDelta);

        // World position; LocalMove in the parent's space (SetRelative for a move by an offset).
        ValueTween<glm::vec3> Move(Transform& transform, const glm::vec3& end, float duration);
        ValueTween<glm::vec3> LocalMove(Transform& transform, const glm::vec3& end, float duration);
        // Local scale: a vector, a uniform value, or a single axis.
        ValueTween<glm::vec3> Scale(Transform& transform, const glm::vec3& end, float duration);
        ValueTween<glm::vec3> Scale(Transform& transform, float end, float duration);
        ValueTween<float> ScaleAxis(Transform& transform, Axis axis, float end, float duration);
        // An alpha behind an accessor (a UI graphic, a material tint), ended at `end`.
        ValueTween<float> Fade(const TweenTarget& target, FloatAccessor alpha, float end, float duration);
        // Any value behind an accessor; T is float, glm::vec2, glm::vec3 or glm::vec4.
        // An empty target never stops the tween: the accessor must stay valid meanwhile.
        template <typename T>
        ValueTween<T> To(const TweenTarget& target, Accessor<T> access, const T& end, float duration);

        // An empty sequence; fill it in the same frame.
        [[nodiscard]] Sequence NewSequence();
        // Calls `call` once after `delay` seconds (real seconds when unscaled).
        Sequence DelayedCall(float delay, std::function<void()> call, bool unscaled = false);

        // Kills every tween and sequence whose own target is `target` (tweens inside a
        // sequence go with their sequence). With `complete`, each jumps to its end values and
        // fires its OnComplete first. Returns how many were killed.
        int Kill(const TweenTarget& target, bool complete = false);

        // Tweens and sequences scheduled or running (those inside sequences not counted).
        [[nodiscard]] std::size_t Count() const;
        [[nodiscard]] bool IsTweening(const TweenTarget& target) const;

    private:
        void Schedule(const std::shared_ptr<Detail::TweenNode>& node);

        // Created and not yet stepped, in creation order (including those placed in sequences,
        // which the next Step drops).
        std::vector<std::shared_ptr<Detail::TweenNode>> _pending;
        std::vector<std::shared_ptr<Detail::TweenNode>> _playing;
        bool _stepping = false;
    };

    extern template ValueTween<float> Tweens::To(const TweenTarget&, Accessor<float>, const float&, float);
    extern template ValueTween<glm::vec2> Tweens::To(const TweenTarget&, Accessor<glm::vec2>, const glm::vec2&, float);
    extern template ValueTween<glm::vec3> Tweens::To(const TweenTarget&, Accessor<glm::vec3>, const glm::vec3&, float);
    extern template ValueTween<glm::vec4> Tweens::To(const TweenTarget&, Accessor<glm::vec4>, const glm::vec4&, float);
}
