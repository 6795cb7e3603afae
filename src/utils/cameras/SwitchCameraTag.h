// A request to make one camera live: created on an entity of its own, consumed by
// CameraSwitchSystem. Despite its name it carries data.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ptr.h"

namespace Modules::CameraUtils
{
    struct SwitchCameraTag
    {
        bool LookAt = false;  // the chosen camera turns to face `target`
        bool Follow = false;  // the chosen camera's body follows `target`
        // The object whose transform is followed or looked at.
        Engine::Ptr<Engine::GameObject> target;
        int CameraId = 0;
    };
}
