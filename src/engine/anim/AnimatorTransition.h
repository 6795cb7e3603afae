// An authored transition between animator states and the parameter conditions it waits for.
#pragma once

#include <string>
#include <vector>

namespace Engine
{
    class FieldVisitor;

    enum class ConditionMode
    {
        True,    // a bool parameter is true
        False,   // a bool parameter is false
        Greater, // a float parameter is greater than the threshold
        Less,    // a float parameter is less than the threshold
        Trigger  // a trigger is set; taking the transition consumes it
    };

    struct AnimatorCondition
    {
        std::string Parameter;
        // "true", "false", "greater", "less" or "trigger" as authored.
        std::string Mode = "true";
        float Threshold = 0.0f;

        void Fields(FieldVisitor& v);
    };

    struct AnimatorTransition
    {
        // A state name, or "any" for a transition that may leave every state.
        std::string From = "any";
        std::string To;
        // All must hold.
        std::vector<AnimatorCondition> Conditions;
        // Normalised time of the source state from which the transition may be taken
        // (1 = the end of its first pass); negative for none.
        float ExitTime = -1.0f;
        // Seconds of cross-fade from the old pose to the new one; 0 cuts.
        float Duration = 0.0f;
        // Whether an "any" transition may restart the state it leads to.
        bool CanTransitionToSelf = false;

        void Fields(FieldVisitor& v);
    };

    // The mode named by an authored string; false when there is none of that name.
    [[nodiscard]] bool ParseConditionMode(const std::string& name, ConditionMode& out);
}
