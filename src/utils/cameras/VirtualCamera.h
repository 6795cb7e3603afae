// A virtual camera of the rig made addressable from the entity world by its numeric id.
#pragma once

#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Ptr.h"

namespace Modules::CameraUtils
{
    struct VirtualCamera
    {
        int id = 0;
        Engine::Ptr<Engine::VirtualCamera> Camera;
    };
}
