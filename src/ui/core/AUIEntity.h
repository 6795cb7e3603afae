// Base of every screen extension (buttons, panels, labels, the safe-area fitter): the screen
// hands each of them the world and its own entity once, when it is created.
#pragma once

#include "ecs/Entity.h"
#include "ecs/World.h"
#include "engine/scene/Component.h"

namespace UICoreECS
{
    class AUIEntity : public Engine::Component
    {
    public:
        // Called by ECSUIScreen::Init, in the order of the screen's extension list.
        virtual void Init(Ecs::World& world, Ecs::Entity screen) = 0;
    };
}
