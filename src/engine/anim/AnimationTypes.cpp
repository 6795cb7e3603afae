// The animation types' registration.
#include "engine/anim/AnimationTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/TypeRegistry.h"

namespace Engine
{
    // Makes the Animator component and its controller config known to the registry under the names
    // that asset data uses.
    void RegisterAnimationTypes(TypeRegistry& types)
    {
        types.RegisterComponent<Animator>("Animator");
        types.RegisterConfig<AnimatorController>("AnimatorController");
    }
}
