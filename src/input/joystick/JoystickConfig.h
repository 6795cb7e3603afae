// Authored joystick tuning, shared by the joystick system and its drawer.
#pragma once

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/FieldVisitor.h"

namespace Modules::Joystick
{
    enum class AxisOptions : int
    {
        Both = 0,
        Horizontal = 1,
        Vertical = 2
    };

    class JoystickConfig final : public Engine::ConfigAsset
    {
    public:
        float HandleRange = 1.0f;  // the knob is drawn at Input * Radius * HandleRange
        float DeadZone = 0.0f;     // drag lengths (in Radius units) not above it read as none
        AxisOptions axisOptions = AxisOptions::Both;
        bool SnapX = false;        // horizontal component to -1/0/+1
        bool SnapY = false;        // vertical component to -1/0/+1
        float Radius = 128.0f;     // pointer travel in pixels for full deflection
        bool isDynamic = false;    // the centre follows the pointer beyond MoveThreshold
        float MoveThreshold = 0.0f;  // in Radius units

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("HandleRange", HandleRange);
            v.Field("DeadZone", DeadZone);
            v.Field("axisOptions", axisOptions);
            v.Field("SnapX", SnapX);
            v.Field("SnapY", SnapY);
            v.Field("Radius", Radius);
            v.Field("isDynamic", isDynamic);
            v.Field("MoveThreshold", MoveThreshold);
        }
    };
}
