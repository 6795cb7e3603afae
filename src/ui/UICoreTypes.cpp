// Every UI core type under its authored name, and the screen methods callbacks may name.
#include "ui/UICoreTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/CallbackMethods.h"
#include "ui/buttons/StateTransitionButton.h"
#include "ui/buttons/TTSButton.h"
#include "ui/core/ScreenRequestsProvider.h"
#include "ui/core/ScreensCollection.h"
#include "ui/core/UICoreSystemsProvider.h"
#include "ui/elements/ButtonSound.h"
#include "ui/elements/ClaimsPointer.h"
#include "ui/elements/SafeArea.h"
#include "ui/elements/ShowScreenButton.h"
#include "ui/pause/PauseButton.h"
#include "ui/pause/PauseMenuButton.h"
#include "ui/pause/PauseProvider.h"
#include "ui/screens/ECSUIScreen.h"
#include "ui/sound/SoundSwitchButton.h"
#include "ui/switchers/ActiveSwitcher.h"
#include "ui/switchers/AnimatorScreenSwitch.h"
#include "ui/switchers/CanvasSwitcher.h"
#include "ui/switchers/MoveScreenSwitch.h"
#include "ui/switchers/RaycasterSwitcher.h"
#include "ui/switchers/SleepSwithcer.h"
#include "ui/vibro/VibroSwitchButton.h"

// Fills the type registry that ties names in authored data to C++ types, and adds one named
// callback. Scene components and config assets go through separate calls, chosen by the type's
// base class and not by its name. The strings are the contract with the authored data: renaming a
// class is harmless while its string stays, but changing a string breaks the data that uses it.
// Abstract bases such as AUIEntity have no entry, since no object can be made of them.
void RegisterUICoreTypes(Engine::TypeRegistry& types)
{
    using namespace UICoreECS;
    types.RegisterComponent<ECSUIScreen>("ECSUIScreen");
    types.RegisterComponent<ActiveSwitcher>("ActiveSwitcher");
    types.RegisterComponent<CanvasSwitcher>("CanvasSwitcher");
    types.RegisterComponent<RaycasterSwitcher>("RaycasterSwitcher");
    types.RegisterComponent<MoveScreenSwitch>("MoveScreenSwitch");
    // The spelling is part of the authored name, so correcting it here alone would leave existing
    // data without a match.
    types.RegisterComponent<SleepSwithcer>("SleepSwithcer");
    types.RegisterComponent<AnimatorScreenSwitch>("AnimatorScreenSwitch");
    types.RegisterComponent<DefaultEntities::ShowScreenButton>("ShowScreenButton");
    types.RegisterComponent<SafeArea>("SafeArea");
    types.RegisterComponent<ClaimsPointer>("ClaimsPointer");
    types.RegisterComponent<ButtonSound>("ButtonSound");
    // A component although it is called a provider: it sits on a scene object and holds a
    // reference to the object that parents the screens.
    types.RegisterComponent<UICoreSystemsProvider>("UICoreSystemsProvider");
    // The catalogue refers to its layers as config assets of their own, so both types need an
    // entry.
    types.RegisterConfig<ScreensCollection>("ScreensCollection");
    types.RegisterConfig<ScreenCollectionLayer>("ScreenCollectionLayer");
    // Unlike UICoreSystemsProvider this one is a config asset, and its path gives its systems
    // group a name.
    types.RegisterConfig<ScreenRequestsProvider>("ScreenRequestsProvider");

    using namespace Modules::Vardok::UI::SceneComponents;
    types.RegisterComponent<TTSButton>("TTSButton");
    types.RegisterComponent<StateTransitionButton>("StateTransitionButton");
    types.RegisterComponent<Modules::VibroService::VibroSwitchButton>("VibroSwitchButton");
    types.RegisterComponent<Modules::SoundService::SoundSwitchButton>("SoundSwitchButton");
    types.RegisterConfig<Modules::Pause::PauseProvider>("PauseProvider");
    types.RegisterComponent<Modules::Pause::SceneComponents::PauseButton>("PauseButton");
    types.RegisterComponent<Modules::Pause::SceneComponents::PauseMenuButton>("PauseMenuButton");

    // Authored UI events may ask for their own screen ("method": "ECSUIScreen.ShowSelf").
    Engine::CallbackMethods::Register<ECSUIScreen>("ECSUIScreen", "ShowSelf", Engine::CallbackArg::None,
                                                   [](ECSUIScreen& screen, const Engine::CallbackValue&) { screen.ShowSelf(); });
}
