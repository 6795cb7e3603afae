// Pause requests (each alone on a fresh entity, destroyed by the pause system once served)
// and the paused state.
#pragma once

namespace Modules::Pause::Components
{
    enum class PauseReason
    {
        Button,     // the pause button of the gameplay screen
        Back,       // the back key (Esc)
        Focus,      // the window lost focus
        Minimised   // the window was minimised
    };

    // "button", "back", "focus", "minimised".
    [[nodiscard]] inline const char* PauseReasonName(PauseReason reason)
    {
        switch (reason)
        {
        case PauseReason::Button:
            return "button";
        case PauseReason::Back:
            return "back";
        case PauseReason::Focus:
            return "focus";
        case PauseReason::Minimised:
            return "minimised";
        }
        return "button";
    }

    struct PauseRequestSignal
    {
        PauseReason Reason = PauseReason::Button;
    };

    struct ResumeRequestSignal
    {
    };

    // On one entity while the game is paused.
    struct GamePaused
    {
    };
}
