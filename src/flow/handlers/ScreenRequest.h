// Screen requests of the state handlers: a ShowScreenTag alone on a new entity, served and
// destroyed by the screen switcher.
#pragma once

#include "ecs/World.h"
#include "flow/handlers/Layers.h"
#include "flow/handlers/MainScreens.h"
#include "ui/core/ScreenComponents.h"

namespace Modules::Vardok::EventHandlers
{
    inline void RequestMainLayer(Ecs::World& world, int id)
    {
        auto& tag = world.NewEntity().Get<UICoreECS::ShowScreenTag>();
        tag.Layer = static_cast<int>(UI::Layers::MainLayer);
        tag.ID = id;
    }

    // Shows `screen` and hides the other main screens.
    inline void ShowMainScreen(Ecs::World& world, UI::MainScreens screen) { RequestMainLayer(world, static_cast<int>(screen)); }

    // Hides every main screen and shows none.
    inline void HideMainScreens(Ecs::World& world) { RequestMainLayer(world, UICoreECS::ShowScreenTag::HideAll); }
}
