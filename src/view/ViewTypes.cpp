// The view bridge's authored types under their authored names.
#include "view/ViewTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "view/hub/EntityRef.h"
#include "view/hub/References.h"
#include "view/hub/ViewElement.h"
#include "view/hub/ViewHubProvider.h"
#include "view/physics/Listeners.h"
#include "view/physics/UPhysicsProvider.h"

namespace Modules
{
    // Ties the view bridge's types to the names they are authored under, all in one pass over the
    // registry handed in. Parts that sit on scene objects are registered as components, the two
    // providers as configs.
    void RegisterViewTypes(Engine::TypeRegistry& types)
    {
        // Matches the string EntityRef::TypeName returns, so a rename has to touch both places.
        types.RegisterComponent<ViewHub::EntityRef>("EntityRef");
        types.RegisterComponent<ViewHub::ViewElement>("ViewElement");
        types.RegisterComponent<Utils::RendererRef>("RendererRef");
        types.RegisterComponent<Utils::MaterialRef>("MaterialRef");
        types.RegisterComponent<Utils::NavMeshObstacleRef>("NavMeshObstacleRef");
        types.RegisterConfig<ViewHub::ViewHubProvider>("ViewHubProvider");
        types.RegisterComponent<UPhysics::TriggerListener>("TriggerListener");
        types.RegisterComponent<UPhysics::CollisionListener>("CollisionListener");
        types.RegisterComponent<UPhysics::RigidbodyRef>("RigidbodyRef");
        types.RegisterConfig<UPhysics::UPhysicsProvider>("UPhysicsProvider");
    }
}
