// Registers the animation types with the asset registry: the "Animator" component and the
// "AnimatorController" config asset.
#pragma once

namespace Engine
{
    class TypeRegistry;

    void RegisterAnimationTypes(TypeRegistry& types);
}
