// Registration of the graphics types with the asset loader.
#include "engine/graphics/GraphicsTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"

namespace Engine
{
    // Ties the type names written in assets to C++ classes, three as components and Material as a
    // config. Renaming a string here stops assets with the old name from resolving.
    void RegisterGraphicsTypes(TypeRegistry& types)
    {
        types.RegisterComponent<MeshRenderer>("MeshRenderer");
        types.RegisterComponent<Camera>("Camera");
        types.RegisterComponent<DirectionalLight>("DirectionalLight");
        types.RegisterConfig<Material>("Material");
    }
}
