// Names the joystick panel of a screen, on that screen's entity.
#pragma once

#include "engine/scene/Ptr.h"

namespace Modules::Joystick::UI
{
    class JoystickPanel;

    struct JoystickPanelView
    {
        Engine::Ptr<JoystickPanel> View;
    };
}
