// Click binding of world-acting buttons.
#include "ui/elements/WordEventButton.h"

#include "ui/elements/ButtonBinding.h"

namespace UICoreECS
{
    // Routes a button click to the subclass's Do, which relies on the world and screen entity
    // stored by Init.
    void WordEventButton::Created() { BindClick(*this, _button, [this] { Do(); }); }

    void WordEventButton::Init(Ecs::World& world, Ecs::Entity screen)
    {
        _world = world;
        _screen = screen;
    }
}
