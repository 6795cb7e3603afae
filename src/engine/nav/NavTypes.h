// Registers the navigation components with the asset type registry.
#pragma once

namespace Engine
{
    class TypeRegistry;

    // NavMeshSurface, NavMeshObstacle and NavMeshAgent, under their class names.
    void RegisterNavTypes(TypeRegistry& registry);
}
