// Drag, dead zone, cap, dynamic centre and eight-way snapping.
#include "input/joystick/JoystickSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Input.h"

namespace Modules::Joystick
{
    // Turns the tap signals and the pointer position into a direction, and publishes it with the
    // joystick centre in JoystickData. Drag stores the raw offset in _input, then restricts its
    // axis, moves the centre and applies the dead zone and cap; snapping happens only when
    // Direction reads the result. _input and _downPosition persist between runs.
    JoystickSystem::JoystickSystem(std::shared_ptr<const JoystickConfig> joystickConfig)
        : _joystickConfig(joystickConfig ? std::move(joystickConfig) : std::make_shared<const JoystickConfig>())
    {
    }

    void JoystickSystem::Init()
    {
        _joystickData = _world->NewEntity();
        _joystickData.Get<JoystickData>();
    }

    void JoystickSystem::Run()
    {
        if (!_up->IsEmpty())
            _input = glm::vec2(0.0f);
        // Must come before Drag, which measures from this centre; the press frame therefore starts
        // with a zero offset.
        if (!_down->IsEmpty())
            _downPosition = glm::vec3(Engine::Input::Current().Position(), 0.0f);
        if (!_down->IsEmpty() || !_hold->IsEmpty())
            Drag();
        if (!_joystickData.IsAlive())
            return;
        JoystickData& data = _joystickData.Get<JoystickData>();
        const glm::vec2 direction = Direction();
        // Taken before Input is overwritten. A move from 0.2 to 0.5 gives -0.3, opposite to the
        // motion.
        data.InputDelta = data.Input - direction;
        data.Input = direction;
        data.BodyPosition = {_downPosition.x, _downPosition.y};
    }

    void JoystickSystem::Drag()
    {
        const glm::vec2 p = Engine::Input::Current().Position();
        const float radius = _joystickConfig->Radius;
        _input = {(p.x - _downPosition.x) / radius, (p.y - _downPosition.y) / radius};
        FormatInput();
        // Measured after the axis restriction, so movement along a blocked axis counts neither for
        // the dead zone nor for moving the centre.
        const float magnitude = glm::length(_input);
        const glm::vec2 normalised = magnitude > 0.00001f ? _input / magnitude : glm::vec2(0.0f);
        HandleInput(magnitude, normalised);
    }

    void JoystickSystem::FormatInput()
    {
        if (_joystickConfig->axisOptions == AxisOptions::Vertical)
            _input.x = 0.0f;
        else if (_joystickConfig->axisOptions == AxisOptions::Horizontal)
            _input.y = 0.0f;
    }

    void JoystickSystem::HandleInput(float magnitude, glm::vec2 normalised)
    {
        const JoystickConfig& config = *_joystickConfig;
        if (config.isDynamic && magnitude > config.MoveThreshold)
        {
            // Moves the centre by just the excess. With MoveThreshold 1, Radius 128 and magnitude
            // 1.5 it shifts 64 pixels towards the pointer, leaving 128 between them.
            const glm::vec2 shift = normalised * (magnitude - config.MoveThreshold) * config.Radius;
            _downPosition.x += shift.x;
            _downPosition.y += shift.y;
        }
        // Lengths above the dead zone are not rescaled: with DeadZone 0.2, a drag of 0.25 stays
        // 0.25.
        if (magnitude > config.DeadZone)
        {
            if (magnitude > 1.0f)
                _input = normalised;
        }
        else
            _input = glm::vec2(0.0f);
    }

    float JoystickSystem::Horizontal() const
    {
        return _joystickConfig->SnapX ? SnapFloat(_input.x, AxisOptions::Horizontal) : _input.x;
    }

    float JoystickSystem::Vertical() const
    {
        return _joystickConfig->SnapY ? SnapFloat(_input.y, AxisOptions::Vertical) : _input.y;
    }

    float JoystickSystem::SnapFloat(float value, AxisOptions snapAxis) const
    {
        // Zero has no sign; without this exit it would snap to -1.
        if (value == 0.0f)
            return value;
        const float sign = value > 0.0f ? 1.0f : -1.0f;
        if (_joystickConfig->axisOptions == AxisOptions::Both)
        {
            const float d = glm::length(_input);
            // Angle from straight up in degrees, 0 to 180. The clamp keeps rounding from pushing
            // the cosine outside the range acos accepts.
            const float angle =
                d < 1e-15f ? 0.0f : std::acos(std::clamp(glm::dot(_input, glm::vec2(0.0f, 1.0f)) / d, -1.0f, 1.0f)) * 57.29578f;
            // Within 22.5 degrees of vertical the horizontal part drops out, and the next test
            // does the same for the vertical part near horizontal. With both snaps on, (0.9, 0.3)
            // is at about 72 degrees and gives (1, 0), while (0.6, 0.6) at 45 gives (1, 1).
            if (snapAxis == AxisOptions::Horizontal)
                return angle < 22.5f || angle > 157.5f ? 0.0f : sign;
            if (snapAxis == AxisOptions::Vertical)
                return angle > 67.5f && angle < 112.5f ? 0.0f : sign;
            return value;
        }
        return sign;
    }
}
