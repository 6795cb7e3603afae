// Registration of the level spawning module's authored types under their class names.
#pragma once

namespace Engine
{
    class TypeRegistry;
}

namespace Modules
{
    void RegisterLevelTypes(Engine::TypeRegistry& types);
}
