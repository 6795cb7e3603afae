// The gameplay screen's joystick graphics: a base (Frame) placed under the pointer and a
// knob (Handle) offset from it, inside the panel's own rectangle.
#pragma once

#include <glm/glm.hpp>

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/core/AUIEntity.h"

namespace Modules::Joystick::UI
{
    class JoystickPanel final : public UICoreECS::AUIEntity
    {
    public:
        Engine::Ptr<Engine::GameObject> JoystickBody;  // frame and knob; hidden at Init
        Engine::Ptr<Engine::RectTransform> Frame;
        Engine::Ptr<Engine::RectTransform> Handle;

        // Puts JoystickPanelView {this} on the screen entity, hides the body, takes the panel's
        // own rectangle.
        void Init(Ecs::World& world, Ecs::Entity screen) override;
        // Shows or hides the body; showing also moves the frame under the pointer.
        void SwitchJoystickBody(bool value);
        void MoveHandle(glm::vec2 position);
        void MoveFrame(glm::vec2 position);
        // The anchored position of Frame that puts it at the screen point; (0, 0) when the
        // point does not map into the panel (no overlay canvas, no panel rectangle).
        [[nodiscard]] glm::vec2 ScreenPointToAnchoredPosition(glm::vec2 screenPosition) const;

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("JoystickBody", JoystickBody);
            v.Field("Frame", Frame);
            v.Field("Handle", Handle);
        }
        [[nodiscard]] const char* TypeName() const override { return "JoystickPanel"; }

    private:
        Engine::Ptr<Engine::RectTransform> _baseRect;
    };
}
