// Registers every authored type of the game with the asset registry.
#pragma once

namespace Engine
{
    class TypeRegistry;
}

namespace Modules
{
    void RegisterGameTypes(Engine::TypeRegistry& types);
}
