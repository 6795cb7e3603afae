// One place that knows every module's authored types: the composition root of the registry.
#include "app/GameTypes.h"

#include "app/sandbox/SandboxLevel.h"
#include "currency/CurrencyTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "flow/FlowTypes.h"
#include "gameplay/GameplayTypes.h"
#include "input/InputTypes.h"
#include "levels/LevelTypes.h"
#include "root/RootTypes.h"
#include "ui/UICoreTypes.h"
#include "utils/UtilsTypes.h"
#include "view/ViewTypes.h"

namespace Modules
{
    // Passes one registry through each module's own registration function, so that assets can name
    // the game's types; Game calls it right after the engine's types are registered.
    void RegisterGameTypes(Engine::TypeRegistry& types)
    {
        RegisterRootTypes(types);
        RegisterViewTypes(types);
        RegisterFlowTypes(types);
        RegisterCurrencyTypes(types);
        RegisterLevelTypes(types);
        // Registered directly here, under the name that an asset's component entry gives as its
        // type.
        types.RegisterComponent<Vardok::Sandbox::SandboxLevel>("SandboxLevel");
        Vardok::RegisterGameplayTypes(types);
        RegisterUtilsTypes(types);
        RegisterUICoreTypes(types);
        RegisterInputTypes(types);
    }
}
