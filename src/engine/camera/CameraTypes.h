// Registers the camera rig's components with the asset registry: "VirtualCamera",
// "FramingBody", "ImpulseSource" and "CameraBrain".
#pragma once

namespace Engine
{
    class TypeRegistry;

    void RegisterCameraTypes(TypeRegistry& types);
}
