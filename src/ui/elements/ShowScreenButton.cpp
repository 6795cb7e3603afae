// Screen requests from a click.
#include "ui/elements/ShowScreenButton.h"

#include "ui/core/ScreenComponents.h"
#include "ui/elements/ButtonBinding.h"

namespace UICoreECS::DefaultEntities
{
    // Turns a click into a request entity carrying the target layer and ID. Created binds the
    // click and Init stores the world that Action later needs.
    void ShowScreenButton::Created() { BindClick(*this, _button, [this] { Action(); }); }

    void ShowScreenButton::Init(Ecs::World& world, Ecs::Entity) { _world = world; }

    void ShowScreenButton::Action()
    {
        if (Ecs::World* world = _world.Get())
            world->NewEntity().Get<ShowScreenTag>() = {_targetLayer, _targetID};
    }
}
