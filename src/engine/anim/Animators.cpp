// The enabled-animator list and the frame step over it.
#include "engine/anim/Animators.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/scene/HookScope.h"

namespace Engine
{
    std::vector<Animator*>& Animators::Enabled()
    {
        static std::vector<Animator*> animators;
        return animators;
    }

    void Animators::Add(Animator& animator)
    {
        Remove(animator);
        Enabled().push_back(&animator);
    }

    void Animators::Remove(Animator& animator)
    {
        std::erase(Enabled(), &animator);
    }

    std::size_t Animators::Count()
    {
        return Enabled().size();
    }

    void Animators::Step(float scaledDelta, float unscaledDelta)
    {
        // A snapshot of weak handles: handlers may enable, disable or destroy animators.
        HookScope scope;
        std::vector<Ptr<Animator>> walk;
        walk.reserve(Enabled().size());
        for (Animator* animator : Enabled())
            walk.push_back(PtrOf(animator));
        for (const Ptr<Animator>& animator : walk)
            if (Animator* a = animator.Get())
                a->Step(scaledDelta, unscaledDelta);
    }
}
