// Registers the root's authored types: the ECS root, the containers and their installers, and
// the application start-up behaviours.
#pragma once

namespace Engine
{
    class TypeRegistry;
}

namespace Modules
{
    void RegisterRootTypes(Engine::TypeRegistry& types);
}
