// Direction keys to a pointer drag around the screen centre.
#include "render/KeyboardPointer.h"

#include <algorithm>

#include "engine/ui/Input.h"

namespace Render
{
    void KeyboardPointer::SetKey(KeyDirection direction, bool held)
    {
        _held[static_cast<int>(direction)] = held;
    }

    void KeyboardPointer::Apply(Engine::Input& input, glm::vec2 screenSize)
    {
        const glm::vec2 centre = screenSize * 0.5f;
        if (!AnyHeld())
        {
            if (_dragging)
                input.Release(_last);
            _dragging = false;
            return;
        }
        glm::vec2 direction{0.0f};
        if (_held[static_cast<int>(KeyDirection::Up)])
            direction.y += 1.0f;
        if (_held[static_cast<int>(KeyDirection::Down)])
            direction.y -= 1.0f;
        if (_held[static_cast<int>(KeyDirection::Right)])
            direction.x += 1.0f;
        if (_held[static_cast<int>(KeyDirection::Left)])
            direction.x -= 1.0f;
        const float length = glm::length(direction);
        const float radius = RadiusFraction * std::min(screenSize.x, screenSize.y);
        const glm::vec2 target = length > 0.0f ? centre + direction / length * radius : centre;
        if (!_dragging)
        {
            // The press frame only presses: the joystick fixes its centre where the pointer
            // is in that frame, so moving now would make the target the centre and read zero.
            input.Press(centre);
            _dragging = true;
            _last = centre;
            return;
        }
        if (target != _last)
        {
            input.Move(target);
            _last = target;
        }
    }
}
