// The camera rig types' registration.
#include "engine/camera/CameraTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/FramingBody.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"

namespace Engine
{
    // Registers the camera components under the names that templates and scenes use. CameraBody is
    // absent because it is abstract, and registration needs a type that can be
    // default-constructed; its concrete FramingBody is registered instead.
    void RegisterCameraTypes(TypeRegistry& types)
    {
        types.RegisterComponent<VirtualCamera>("VirtualCamera");
        types.RegisterComponent<FramingBody>("FramingBody");
        types.RegisterComponent<ImpulseSource>("ImpulseSource");
        types.RegisterComponent<CameraBrain>("CameraBrain");
    }
}
