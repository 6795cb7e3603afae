// A screen button that asks for another screen when clicked.
#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "ui/core/AUIEntity.h"
#include "ui/core/WorldRef.h"

namespace UICoreECS::DefaultEntities
{
    class ShowScreenButton final : public AUIEntity
    {
    public:
        Engine::Ptr<Engine::Button> _button;
        int _targetID = 0;
        int _targetLayer = 0;

        // Registers Action as a click listener of the button.
        void Created() override;
        void Init(Ecs::World& world, Ecs::Entity screen) override;
        // A ShowScreenTag {_targetLayer, _targetID} on a fresh entity; nothing before Init.
        void Action();

        void Fields(Engine::FieldVisitor& v)
        {
            v.Field("_button", _button);
            v.Field("_targetID", _targetID);
            v.Field("_targetLayer", _targetLayer);
        }
        [[nodiscard]] const char* TypeName() const override { return "ShowScreenButton"; }

    private:
        WorldRef _world;
    };
}
