// Registers the collider and body components with the asset registry.
#pragma once

namespace Engine
{
    class TypeRegistry;
    void RegisterPhysicsTypes(TypeRegistry& types);
}
