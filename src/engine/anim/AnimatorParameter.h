// An authored animator parameter: a bool, a float or a trigger (a bool that a transition
// consumes), with its starting value.
#pragma once

#include <string>

namespace Engine
{
    class FieldVisitor;

    enum class AnimatorParameterKind
    {
        Bool,
        Float,
        Trigger
    };

    struct AnimatorParameter
    {
        std::string Name;
        // "bool", "float" or "trigger" as authored; the controller checks it.
        std::string Kind = "float";
        float DefaultFloat = 0.0f;
        bool DefaultBool = false;

        void Fields(FieldVisitor& v);
    };
}
