// The animator controller asset (config type "AnimatorController"): parameters, clips,
// states and transitions, authored in JSON and shared by every animator that uses it.
// Preparing it checks the tables and builds the lookups animators read; a bad entry is
// logged with the file and JSON path and left out, the rest still plays.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorPoseCache.h"
#include "engine/anim/AnimatorParameter.h"
#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorTransition.h"
#include "engine/assets/ConfigAsset.h"

namespace Engine
{
    class AnimatorController final : public ConfigAsset
    {
    public:
        // Authored tables (see docs/engine/anim.md for the JSON).
        std::vector<AnimatorParameter> Parameters;
        std::vector<AnimationClip> Clips;
        std::vector<AnimatorState> States;
        std::vector<AnimatorTransition> Transitions;
        // The state an animator enters first; "" for the first state.
        std::string DefaultState;

        // Reading the fields prepares the controller.
        void Fields(FieldVisitor& v);
        // Checks the authored tables and rebuilds the lookups; animators using the controller
        // bind again at their next step. Call it after filling or editing the tables in code.
        void Prepare();

        // A clip by name, or nullptr.
        [[nodiscard]] const AnimationClip* FindClip(std::string_view name) const;

        // What preparing builds; animators read it.
        struct Binding
        {
            std::string Path;
            AnimatedProperty Property;
        };
        struct Parameter
        {
            int Hash;
            AnimatorParameterKind Kind;
            float Default; // bools and triggers as 0 or 1
        };
        struct Curve
        {
            int Binding;
            const AnimationCurve* Source;
        };
        struct Clip
        {
            float Length;
            std::vector<Curve> Curves;
            const std::vector<AnimationEvent>* Events;
        };
        struct State
        {
            int Hash;
            int Clip; // -1: rest pose only
            float Speed;
            bool Loop;
        };
        struct Condition
        {
            int Parameter;
            ConditionMode Mode;
            float Threshold;
        };
        struct Transition
        {
            int To;
            std::vector<Condition> Conditions;
            float ExitTime;
            float Duration;
            bool CanTransitionToSelf;
        };

        [[nodiscard]] const std::vector<Binding>& Bindings() const { return _bindings; }
        [[nodiscard]] const std::vector<Parameter>& CompiledParameters() const { return _parameters; }
        [[nodiscard]] const std::vector<Clip>& CompiledClips() const { return _clips; }
        [[nodiscard]] const std::vector<State>& CompiledStates() const { return _states; }
        // "any" transitions first (authored order), then those of the state (authored order).
        [[nodiscard]] const std::vector<Transition>& AnyStateTransitions() const { return _anyTransitions; }
        [[nodiscard]] const std::vector<Transition>& TransitionsFrom(int state) const
        {
            return _stateTransitions[static_cast<std::size_t>(state)];
        }
        // -1 when the controller has no states.
        [[nodiscard]] int DefaultStateIndex() const { return _defaultState; }
        // -1 when absent.
        [[nodiscard]] int FindParameter(int hash) const;
        [[nodiscard]] int FindState(int hash) const;
        // Changes with every Prepare (of any controller): animators rebind when it differs.
        [[nodiscard]] unsigned Version() const { return _version; }
        // Poses its animators have sampled lately, for the others at the same playback point.
        [[nodiscard]] AnimatorPoseCache& Poses() const { return _poses; }

    private:
        class Builder;

        std::vector<Binding> _bindings;
        std::vector<Parameter> _parameters;
        std::vector<Clip> _clips;
        std::vector<State> _states;
        std::vector<Transition> _anyTransitions;
        std::vector<std::vector<Transition>> _stateTransitions;
        int _defaultState = -1;
        unsigned _version = 0;
        mutable AnimatorPoseCache _poses;
    };
}
