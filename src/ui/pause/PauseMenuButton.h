// A button of the pause panel: "_action" 0 resumes the game, 1 quits it. Acts on click; the
// press is kept from the joystick.
#pragma once

#include "engine/assets/FieldVisitor.h"
#include "ui/elements/WordEventButton.h"

namespace Modules::Pause::SceneComponents
{
    class PauseMenuButton final : public UICoreECS::WordEventButton
    {
    public:
        enum class Actions
        {
            Resume = 0,
            Quit = 1
        };

        Actions _action = Actions::Resume;

        void OnPointerDown(const Engine::PointerEventData& data) override;
        // Resume: a ResumeRequestSignal on a fresh entity; Quit: asks the application to quit.
        void Do() override;

        void Fields(Engine::FieldVisitor& v)
        {
            WordEventButton::Fields(v);
            v.Field("_action", _action);
        }
        [[nodiscard]] const char* TypeName() const override { return "PauseMenuButton"; }
    };
}
