// Registers every engine component and config type with the asset registry.
#pragma once

namespace Engine
{
    class TypeRegistry;
    void RegisterEngineTypes(TypeRegistry& types);
}
