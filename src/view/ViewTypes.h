// Registers the view bridge's authored types: view elements, entity and part references, the
// physics listeners and the two providers.
#pragma once

namespace Engine
{
    class TypeRegistry;
}

namespace Modules
{
    void RegisterViewTypes(Engine::TypeRegistry& types);
}
