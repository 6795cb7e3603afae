// Base of screen buttons that act on the entity world: a click runs the subclass's Do with
// the world and the screen entity that Init stored.
#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "ui/core/AUIEntity.h"
#include "ui/core/WorldRef.h"

namespace UICoreECS
{
    class WordEventButton : public AUIEntity
    {
    public:
        Engine::Ptr<Engine::Button> _button;

        // Registers Do as a click listener of the button.
        void Created() override;
        void Init(Ecs::World& world, Ecs::Entity screen) override;
        virtual void Do() = 0;

        void Fields(Engine::FieldVisitor& v) { v.Field("_button", _button); }

    protected:
        WorldRef _world;
        Ecs::Entity _screen;
    };
}
