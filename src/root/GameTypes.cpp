// One place that knows every module's authored types.
#include "root/GameTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "currency/CurrencyTypes.h"
#include "flow/FlowTypes.h"
#include "gameplay/CombatTypes.h"
#include "gameplay/crowd/CrowdTypes.h"
#include "gameplay/enemy/EnemyTypes.h"
#include "gameplay/hud/bar/HudBarTypes.h"
#include "gameplay/player/PlayerTypes.h"
#include "input/InputTypes.h"
#include "ui/UICoreTypes.h"
#include "utils/UtilsTypes.h"
#include "levels/LevelTypes.h"
#include "levels/sandbox/SandboxLevel.h"
#include "root/container/MonoContainer.h"
#include "root/ecs/EcsStartup.h"
#include "root/startup/AppStartup.h"
#include "utils/vibro/VibroSettingsInstaller.h"
#include "view/hub/EntityRef.h"
#include "view/hub/References.h"
#include "view/hub/ViewElement.h"
#include "view/hub/ViewHubProvider.h"
#include "view/physics/Listeners.h"
#include "view/physics/UPhysicsProvider.h"

namespace Modules
{
    // Fills one TypeRegistry by pairing each C++ class with the string it is registered under.
    // Classes of the root, the view hub and the physics views are listed here directly, while
    // modules such as flow, currency and combat add theirs through their own Register function,
    // which gets the same registry. Scene components go through RegisterComponent and config
    // assets through RegisterConfig, so the call must match the base class of the type.
    void RegisterGameTypes(Engine::TypeRegistry& types)
    {
        using namespace Root::ContainerComponentModel;
        // The eight entries from EcsStartup to FPSLocker use the same names as RegisterRootTypes,
        // so a rename has to be made in both functions.
        types.RegisterComponent<Root::ECS::EcsStartup>("EcsStartup");
        types.RegisterComponent<MonoContainer>("MonoContainer");
        // The two derived containers need entries of their own: each picks its top container
        // differently from MonoContainer and publishes a static instance.
        types.RegisterComponent<AppContainer>("AppContainer");
        types.RegisterComponent<SceneContainer>("SceneContainer");
        types.RegisterComponent<MonoInstaller>("MonoInstaller");
        // A config asset through ASOInstaller, unlike MonoInstaller, which is a scene component;
        // the abstract installer bases have no entry because they cannot be instantiated.
        types.RegisterConfig<SOInstaller>("SOInstaller");
        types.RegisterComponent<App::AppStartup>("AppStartup");
        types.RegisterComponent<App::FPSLocker>("FPSLocker");
        types.RegisterConfig<VibroService::Installers::VibroSettingsInstaller>("VibroSettingsInstaller");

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

        RegisterFlowTypes(types);
        RegisterCurrencyTypes(types);
        RegisterLevelTypes(types);
        // Registered directly here, so this class needs its own line beside the call for the level
        // types.
        types.RegisterComponent<Vardok::Sandbox::SandboxLevel>("SandboxLevel");
        Vardok::RegisterCombatTypes(types);
        Vardok::RegisterCrowdTypes(types);
        Vardok::RegisterPlayerTypes(types);
        Vardok::RegisterEnemyTypes(types);
        RegisterHudBarTypes(types);
        RegisterUtilsTypes(types);
        RegisterUICoreTypes(types);
        RegisterInputTypes(types);
    }
}
