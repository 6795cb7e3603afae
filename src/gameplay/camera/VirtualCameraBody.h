// The framing body of one registered virtual camera, whose camera distance follows the
// player's scale. Empty when that camera's body is of another kind.
#pragma once

#include "engine/camera/FramingBody.h"
#include "engine/scene/Ptr.h"

namespace Modules::Vardok::Player::Components
{
    struct VirtualCameraBody
    {
        Engine::Ptr<Engine::FramingBody> Body;
    };
}
