// The animators to step: every Animator enabled on an active object, in the order they
// were enabled. The runtime steps them once a frame.
#pragma once

#include <cstddef>
#include <vector>

namespace Engine
{
    class Animator;

    class Animators
    {
    public:
        // Steps each enabled animator once. Animators enabled by an event handler during the
        // walk start in the next call; those disabled or destroyed meanwhile are skipped.
        static void Step(float scaledDelta, float unscaledDelta);
        [[nodiscard]] static std::size_t Count();

    private:
        friend class Animator;
        static void Add(Animator& animator);
        static void Remove(Animator& animator);
        static std::vector<Animator*>& Enabled();
    };
}
