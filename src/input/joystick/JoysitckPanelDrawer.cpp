// Per panel and per joystick: visibility, knob, base.
#include "input/joystick/JoysitckPanelDrawer.h"

#include "input/joystick/JoystickPanel.h"

namespace Modules::Joystick::UI
{
    // Copies JoystickData onto the joystick panels while a gameplay state exists, and turns the
    // tap signals into showing and hiding the body. It reads what JoystickSystem wrote, so it has
    // to run after that system or it draws the previous frame's values.
    JoysitckPanelDrawer::JoysitckPanelDrawer(std::shared_ptr<const JoystickConfig> joystickConfig)
        : _joystickConfig(joystickConfig ? std::move(joystickConfig) : std::make_shared<const JoystickConfig>())
    {
    }

    void JoysitckPanelDrawer::Run()
    {
        if (_view->IsEmpty() || _gameplay->IsEmpty())
            return;
        const JoystickConfig& config = *_joystickConfig;
        for (int v : *_view)
        {
            JoystickPanel* panel = _view->Get1(v).View.Get();
            if (!panel)
                continue;
            for (int j : *_joystick)
            {
                const JoystickData& data = _joystick->Get1(j);
                if (!_down->IsEmpty())
                    panel->SwitchJoystickBody(true);
                if (!_hold->IsEmpty())
                    if (Engine::GameObject* body = panel->JoystickBody.Get(); body && !body->ActiveSelf())
                        panel->SwitchJoystickBody(true);
                // With HandleRange 1 and Radius 128, an Input of (0.5, 0) puts the knob at (64,
                // 0).
                if (Engine::RectTransform* handle = panel->Handle.Get())
                    handle->SetAnchoredPosition(data.Input * (config.HandleRange * config.Radius));
                // Showing the body puts the frame under the current pointer; this then moves it to
                // the centre the input is measured from.
                if (config.isDynamic)
                    panel->MoveFrame(data.BodyPosition);
                // Handled last, so a press and a release seen in the same run leave the body
                // hidden.
                if (!_up->IsEmpty())
                    if (Engine::GameObject* body = panel->JoystickBody.Get())
                        body->SetActive(false);
            }
        }
    }
}
