// Forward declarations of the animation types.
#pragma once

namespace Engine
{
    // Names the animation types without defining them, so headers that only hold pointers or
    // references can avoid including the full definitions.
    struct AnimatorParameter;
    struct AnimationKey;
    struct AnimationCurve;
    struct AnimationEvent;
    struct AnimationClip;
    struct AnimationClipRef;
    struct AnimatorState;
    struct AnimatorCondition;
    struct AnimatorTransition;
    struct AnimatorStateInfo;
    class AnimatorController;
    class Animator;
    class Animators;
}
