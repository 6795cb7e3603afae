// The joystick's output of this frame, on the one entity the joystick system creates.
#pragma once

#include <glm/glm.hpp>

namespace Modules::Joystick
{
    struct JoystickData
    {
        glm::vec2 Input{0.0f};         // direction after snapping; length at most 1 unsnapped
        glm::vec2 BodyPosition{0.0f};  // the centre in screen pixels
        glm::vec2 InputDelta{0.0f};    // the previous frame's Input minus this frame's
    };
}
