// An end-of-round button: a click enters its authored game state.
#pragma once

#include "engine/assets/FieldVisitor.h"
#include "ui/elements/WordEventButton.h"

namespace Modules::Vardok::UI::SceneComponents
{
    class StateTransitionButton final : public UICoreECS::WordEventButton
    {
    public:
        enum class States : int
        {
            NextLevelState = 0,
            GamePlayState = 1,
            RoundCompletedState = 2,
            RoundFailedState = 3,
            RestartRoundState = 4
        };

        States _state = States::NextLevelState;

        // Creates the state named by _state; a value outside the enumeration does nothing.
        void Do() override;

        void Fields(Engine::FieldVisitor& v)
        {
            WordEventButton::Fields(v);
            v.Field("_state", _state);
        }
        [[nodiscard]] const char* TypeName() const override { return "StateTransitionButton"; }
    };
}
