// Forward declarations of the camera rig types.
#pragma once

namespace Engine
{
    struct CameraPose;
    struct ImpulseDefinition;
    class CameraBody;
    class FramingBody;
    class VirtualCamera;
    class ImpulseSource;
    class CameraImpulses;
    class CameraBrain;
}
