// The root's authored types under their authored names.
#include "root/RootTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "root/container/MonoContainer.h"
#include "root/ecs/EcsStartup.h"
#include "root/startup/AppStartup.h"

namespace Modules
{
    // Registers the eight root classes with the given registry, scene components through
    // RegisterComponent and the one config asset through RegisterConfig.
    void RegisterRootTypes(Engine::TypeRegistry& types)
    {
        using namespace Root::ContainerComponentModel;
        types.RegisterComponent<Root::ECS::EcsStartup>("EcsStartup");
        types.RegisterComponent<MonoContainer>("MonoContainer");
        types.RegisterComponent<AppContainer>("AppContainer");
        types.RegisterComponent<SceneContainer>("SceneContainer");
        types.RegisterComponent<MonoInstaller>("MonoInstaller");
        // SOInstaller reaches Engine::ConfigAsset through ASOInstaller, so it takes the config
        // call; the other seven are registered as components.
        types.RegisterConfig<SOInstaller>("SOInstaller");
        types.RegisterComponent<App::AppStartup>("AppStartup");
        types.RegisterComponent<App::FPSLocker>("FPSLocker");
    }
}
