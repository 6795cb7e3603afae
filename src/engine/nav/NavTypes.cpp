// Navigation component registration.
#include "engine/nav/NavTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"

namespace Engine
{
    // Ties three component classes to the string names the registry knows them by; the names are
    // literals, so renaming a class leaves them unchanged.
    void RegisterNavTypes(TypeRegistry& registry)
    {
        registry.RegisterComponent<NavMeshSurface>("NavMeshSurface");
        registry.RegisterComponent<NavMeshObstacle>("NavMeshObstacle");
        registry.RegisterComponent<NavMeshAgent>("NavMeshAgent");
    }
}
