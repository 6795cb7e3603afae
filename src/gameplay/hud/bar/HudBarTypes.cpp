// The bar, level label and enemy arrows as authors name them, and the label's UI method.
#include "gameplay/hud/bar/HudBarTypes.h"

#include "engine/ui/CallbackMethods.h"
#include "gameplay/hud/arrows/EnemyArrow.h"
#include "gameplay/hud/arrows/EnemyArrowsUI.h"
#include "gameplay/hud/bar/CurrentLevelPanel.h"
#include "gameplay/hud/bar/ProgressBarUI.h"

void RegisterHudBarTypes(Engine::TypeRegistry& types)
{
    using namespace Modules::Vardok::UI;
    types.RegisterComponent<SceneComponents::ProgressBarUI>("ProgressBarUI");
    types.RegisterComponent<CurrentLevelPanel>("CurrentLevelPanel");
    types.RegisterComponent<SceneComponents::EnemyArrow>("EnemyArrow");
    types.RegisterComponent<SceneComponents::EnemyArrowsUI>("EnemyArrowsUI");

    // The screen showing the label refreshes it from its own events ("CurrentLevelPanel.UpdateView").
    Engine::CallbackMethods::Register<CurrentLevelPanel>("CurrentLevelPanel", "UpdateView", Engine::CallbackArg::None,
                                                         [](CurrentLevelPanel& panel, const Engine::CallbackValue&) { panel.UpdateView(); });
}
