// Panel set-up and placing the base under a screen point.
#include "input/joystick/JoystickPanel.h"

#include "engine/ui/Input.h"
#include "input/joystick/JoystickPanelView.h"

namespace Modules::Joystick::UI
{
    // Publishes the panel on its screen entity and places the joystick graphics from screen
    // pixels. Init also stores the panel's own rectangle, which every later frame placement
    // converts through, so it has to run before MoveFrame can give a useful position.
    void JoystickPanel::Init(Ecs::World& world, Ecs::Entity screen)
    {
        world.Get<JoystickPanelView>(screen).View = Engine::PtrOf(this);
        if (Engine::GameObject* body = JoystickBody.Get())
            body->SetActive(false);
        _baseRect = Engine::PtrOf(Owner().GetComponent<Engine::RectTransform>());
    }

    void JoystickPanel::SwitchJoystickBody(bool value)
    {
        if (Engine::GameObject* body = JoystickBody.Get())
            body->SetActive(value);
        // Hiding leaves the frame where it was; only showing moves it.
        if (value)
            MoveFrame(Engine::Input::Current().Position());
    }

    void JoystickPanel::MoveHandle(glm::vec2 position)
    {
        if (Engine::RectTransform* handle = Handle.Get())
            handle->SetAnchoredPosition(position);
    }

    void JoystickPanel::MoveFrame(glm::vec2 position)
    {
        if (Engine::RectTransform* frame = Frame.Get())
            frame->SetAnchoredPosition(ScreenPointToAnchoredPosition(position));
    }

    glm::vec2 JoystickPanel::ScreenPointToAnchoredPosition(glm::vec2 screenPosition) const
    {
        const Engine::RectTransform* base = _baseRect.Get();
        const Engine::RectTransform* frame = Frame.Get();
        if (!base || !frame)
            return glm::vec2(0.0f);
        const auto local = base->ScreenPointToLocalPoint(screenPosition);
        if (!local)
            return glm::vec2(0.0f);
        const glm::vec2 size = base->Size();
        // Adding Pivot * size measures the point from the panel's corner instead of its pivot, and
        // subtracting AnchorMax * size measures it from the frame's anchor. For a 400 x 200 panel
        // with pivot (0.5, 0.5) and AnchorMax (0, 0), local (10, 20) becomes (210, 120).
        return *local - frame->AnchorMax * size + base->Pivot * size;
    }
}
