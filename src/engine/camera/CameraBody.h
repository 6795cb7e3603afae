// The body stage of a virtual camera: a component beside the VirtualCamera that places it
// each frame (FramingBody follows a target at a distance). Without one, the virtual camera
// stays where its own transform puts it.
#pragma once

#include "engine/camera/CameraPose.h"
#include "engine/scene/Component.h"

namespace Engine
{
    class VirtualCamera;

    class CameraBody : public Component
    {
    public:
        // Moves `pose` (starting at the camera's last pose) for a frame of `deltaTime`
        // seconds; `snap` asks to skip damping (the camera just went live or its follow
        // target changed).
        virtual void Place(const VirtualCamera& camera, CameraPose& pose, float deltaTime, bool snap) = 0;
    };
}
